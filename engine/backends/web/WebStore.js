// The store's record in IndexedDB (WebStore.cpp). The page reads it before
// the game starts (web/page.js, Module.sbStore); each write is one
// transaction with strict durability, whose end is told to the game.
mergeInto(LibraryManager.library, {
  sb_store_read: function () {
    var text = Module['sbStore'] ? Module['sbStore'].text : null;
    if (text === null || text === undefined) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },
  sb_store_available: function () {
    return Module['sbStore'] && Module['sbStore'].db ? 1 : 0;
  },
  sb_store_write: function (text) {
    var store = Module['sbStore'];
    if (!store || !store.db) return 0;
    var value = UTF8ToString(text);
    function done(ok) {
      if (ok && store.migrating) {
        // Moved over: the old copy in local storage is read no more.
        store.migrating = false;
        try {
          localStorage.removeItem('shellbright.store');
        } catch (e) {
          // Nothing to remove where local storage is refused.
        }
      }
      Module['_sb_store_committed'](ok ? 1 : 0);
    }
    try {
      var tx = store.db.transaction('store', 'readwrite', { durability: 'strict' });
      tx.objectStore('store').put(value, 'shellbright.store');
      tx.oncomplete = function () { done(true); };
      tx.onabort = function () { done(false); };
      return 1;
    } catch (e) {
      return 0;
    }
  },
});

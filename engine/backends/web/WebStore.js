// The store's record in IndexedDB (WebStore.cpp). The page reads the
// records before the game starts (web/page.js, Module.sbStore); each write is
// one transaction with strict durability, whose end is told to the game. A
// store an older page kept in local storage is read once and moved over.
mergeInto(LibraryManager.library, {
  sb_store_read: function (itemPtr) {
    var store = Module['sbStore'] || {};
    var item = UTF8ToString(itemPtr);
    var text = store.records ? store.records[item] : undefined;
    if (typeof text !== 'string') {
      text = null;
      try {
        text = localStorage.getItem(item);
      } catch (e) {
        // Local storage refused as well: a fresh store.
      }
      // Removed once the record has committed, where there is a database to commit to.
      if (text !== null && store.db) store.migrating = item;
    }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },
  sb_store_available: function () {
    return Module['sbStore'] && Module['sbStore'].db ? 1 : 0;
  },
  sb_store_write: function (itemPtr, text) {
    var store = Module['sbStore'];
    if (!store || !store.db) return 0;
    var item = UTF8ToString(itemPtr);
    var value = UTF8ToString(text);
    function done(ok) {
      if (ok && store.migrating === item) {
        // Moved over: the old copy in local storage is read no more.
        store.migrating = null;
        try {
          localStorage.removeItem(item);
        } catch (e) {
          // Nothing to remove where local storage is refused.
        }
      }
      Module['_sb_store_committed'](ok ? 1 : 0);
    }
    try {
      var tx = store.db.transaction('store', 'readwrite', { durability: 'strict' });
      tx.objectStore('store').put(value, item);
      tx.oncomplete = function () { done(true); };
      tx.onabort = function () { done(false); };
      return 1;
    } catch (e) {
      return 0;
    }
  },
});

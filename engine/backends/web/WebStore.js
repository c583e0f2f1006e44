// The store's item in local storage (WebStore.cpp).
mergeInto(LibraryManager.library, {
  sb_store_read: function (item) {
    var text = null;
    try {
      text = window.localStorage.getItem(UTF8ToString(item));
    } catch (e) {
      // Storage refused (a private window, a blocked site): memory only.
    }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  },
  sb_store_write: function (item, text) {
    try {
      window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
      return 1;
    } catch (e) {
      return 0;
    }
  },
});

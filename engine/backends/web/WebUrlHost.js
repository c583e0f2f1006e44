// Links out and downloads for WebUrlHost.cpp.
mergeInto(LibraryManager.library, {
  sb_url_open: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  },
  sb_url_download: function (path, name) {
    var bytes;
    try {
      bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
      return 0;
    }
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes.slice()], { type: 'image/png' }));
    link.download = UTF8ToString(name);
    link.rel = 'noopener';
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The download has read the blob once the click's task is over.
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    return 1;
  },
});

// window.shellbright: the page's test hook (WebTestHook.h).
mergeInto(LibraryManager.library, {
  sb_test_install__deps: ['$sbPage'],
  sb_test_install: function () {
    function call(name, args) {
      return UTF8ToString(Module['_' + name].apply(null, args || []));
    }
    window.shellbright = {
      dump: function () { return JSON.parse(call('sb_test_dump')); },
      events: function (from) {
        return call('sb_test_events', [from || 0]).split('\n').filter(Boolean).map(JSON.parse);
      },
      globals: function () { return JSON.parse(call('sb_test_globals')); },
      store: function () { return JSON.parse(call('sb_test_store')); },
      // Only with ?clock=manual do frames wait for this.
      step: function (frames) { Module['_sb_test_step'](frames); },
      frameTimes: function (clear) { return JSON.parse(call('sb_test_frame_times', [clear ? 1 : 0])); },
      firstFrameMs: function () { return sbPage.firstFrameMs; },
      ready: true,
    };
  },
});

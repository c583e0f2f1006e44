// window.shellbright: the page's test hook (WebTestHook.h).
mergeInto(LibraryManager.library, {
  sb_page_manual_clock: function () {
    return Module['manualClock'] ? 1 : 0;
  },

  sb_test_install__deps: ['$sbPage', '$sbSound'],
  sb_test_install: function () {
    function call(name, args) {
      return UTF8ToString(Module['_' + name].apply(null, args || []));
    }
    window.shellbright = {
      dump: function () { return JSON.parse(call('sb_test_dump')); },
      events: function (from) {
        return call('sb_test_events', [from || 0]).split('\n').filter(Boolean).map(JSON.parse);
      },
      // Game seconds so far, as the event log stamps them.
      time: function () { return Module['_sb_test_time'](); },
      globals: function () { return JSON.parse(call('sb_test_globals')); },
      store: function () { return JSON.parse(call('sb_test_store')); },
      // A headless driver's script (wait, tap, drag, key back, ...), played at
      // once on the virtual clock; returns what the driver printed.
      play: function (script) {
        var size = lengthBytesUTF8(script) + 1;
        var ptr = _malloc(size);
        stringToUTF8(script, ptr, size);
        var text = UTF8ToString(Module['_sb_test_play'](ptr));
        _free(ptr);
        return text;
      },
      // Only with ?clock=manual do frames wait for this.
      step: function (frames) { Module['_sb_test_step'](frames); },
      frameTimes: function (clear) { return JSON.parse(call('sb_test_frame_times', [clear ? 1 : 0])); },
      firstFrameMs: function () { return sbPage.firstFrameMs; },
      // Asset packages asked for and not yet in (web/page.js).
      assetsPending: function () { return Module['sbAssetsPending'] ? Module['sbAssetsPending']() : 0; },
      // The 2x picture packages this screen asked for and has not yet mounted.
      largerPending: function () { return Module['sbLargerPending'] ? Module['sbLargerPending']() : 0; },
      // What the player would hear: whether the audio has started, the music, the effects.
      sound: function () {
        var music = sbSound.music;
        return {
          unlocked: sbSound.unlocked,
          context: sbSound.context ? sbSound.context.state : 'none',
          music: music ? { playing: !music.paused, loop: music.loop, volume: music.volume } : null,
          effects: Object.keys(sbSound.effects).length,
        };
      },
      // A GET through the game's HTTP client; resolves to { success, status, bytes }.
      // The reply comes in a frame, so on the manual clock call step() meanwhile.
      request: function (url) {
        var size = lengthBytesUTF8(url) + 1;
        var ptr = _malloc(size);
        stringToUTF8(url, ptr, size);
        var id = Module['_sb_test_request'](ptr);
        _free(ptr);
        return new Promise(function (resolve) {
          (function poll() {
            var text = call('sb_test_reply', [id]);
            if (text) resolve(JSON.parse(text));
            else setTimeout(poll, 20);
          })();
        });
      },
      ready: true,
    };
  },
});

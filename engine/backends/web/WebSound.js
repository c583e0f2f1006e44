// The browser's half of WebSound.cpp. Effects are Web Audio buffers decoded
// once a file (decodeAudioData works off the main thread); the music is an
// audio element on a blob of the file. An audio context may only start in a
// gesture, so both wait for the first one (sbPage.gestureHooks).
mergeInto(LibraryManager.library, {
  $sbSound__deps: ['$sbPage'],
  $sbSound: {
    context: null,
    unlocked: false,
    paused: false,
    buffers: {},   // path -> Promise of an AudioBuffer (null when it cannot decode)
    effects: {},   // handle -> { source, loading }
    music: null,   // the audio element
    musicUrl: null,
    musicWanted: false,
    musicVolume: 1,
    ensure: function () {
      if (sbSound.context) return sbSound.context;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      sbSound.context = new Context();
      // The page's log says what the player can hear: the context's state,
      // the music's playing and pausing (WebSound.cpp, sb_sound_heard).
      var ctx = sbSound.context;
      sbSound.heard(ctx.state === 'running' ? 1 : 0);
      ctx.onstatechange = function () { sbSound.heard(ctx.state === 'running' ? 1 : 0); };
      sbPage.gestureHooks.push(function () {
        sbSound.unlocked = true;
        sbSound.apply();
        if (sbSound.musicWanted) sbSound.startMusic();
      });
      return sbSound.context;
    },
    // The context runs only after the first gesture and while effects are not resting.
    apply: function () {
      var ctx = sbSound.context;
      if (!ctx) return;
      if (sbSound.unlocked && !sbSound.paused) ctx.resume().catch(function () {});
      else if (ctx.state === 'running') ctx.suspend().catch(function () {});
    },
    heard: function (what) {
      if (Module['_sb_sound_heard']) Module['_sb_sound_heard'](what);
    },
    bytes: function (path) {
      try {
        return FS.readFile(path);
      } catch (e) {
        return null;
      }
    },
    buffer: function (path) {
      if (!sbSound.buffers[path]) {
        var data = sbSound.bytes(path);
        var ctx = sbSound.ensure();
        sbSound.buffers[path] = !data || !ctx ? Promise.resolve(null)
          : ctx.decodeAudioData(data.slice().buffer).catch(function () { return null; });
      }
      return sbSound.buffers[path];
    },
    startMusic: function () {
      if (!sbSound.music || !sbSound.unlocked) return;
      sbSound.music.play().catch(function () {});
    },
  },

  // Making an audio context stops the page for tens of milliseconds, so it
  // is made at start-up, before the first frame, not when the music starts.
  sb_sound_init__deps: ['$sbSound'],
  sb_sound_init: function () {
    sbSound.ensure();
  },
  sb_sound_music_play__deps: ['$sbSound'],
  sb_sound_music_play: function (path, loop) {
    sbSound.ensure();
    if (sbSound.music) sbSound.music.pause();
    if (sbSound.musicUrl) URL.revokeObjectURL(sbSound.musicUrl);
    sbSound.music = null;
    sbSound.musicUrl = null;
    sbSound.musicWanted = false;
    var data = sbSound.bytes(UTF8ToString(path));
    if (!data) return;
    sbSound.musicUrl = URL.createObjectURL(new Blob([data.slice()], { type: 'audio/mpeg' }));
    var audio = new Audio(sbSound.musicUrl);
    audio.addEventListener('playing', function () { sbSound.heard(2); });
    audio.addEventListener('pause', function () { sbSound.heard(3); });
    audio.loop = !!loop;
    audio.volume = sbSound.musicVolume;
    sbSound.music = audio;
    sbSound.musicWanted = true;
    sbSound.startMusic();
  },
  sb_sound_music_pause__deps: ['$sbSound'],
  sb_sound_music_pause: function () {
    sbSound.musicWanted = false;
    if (sbSound.music) sbSound.music.pause();
  },
  sb_sound_music_resume__deps: ['$sbSound'],
  sb_sound_music_resume: function () {
    if (!sbSound.music) return;
    sbSound.musicWanted = true;
    sbSound.startMusic();
  },
  sb_sound_music_volume__deps: ['$sbSound'],
  sb_sound_music_volume: function (volume) {
    sbSound.musicVolume = volume;
    if (sbSound.music) sbSound.music.volume = volume;
  },

  sb_sound_effect_play__deps: ['$sbSound'],
  sb_sound_effect_play: function (handle, path, loop, pitch, pan, gain) {
    var ctx = sbSound.ensure();
    if (!ctx) return;
    // A single play before the first gesture would all sound at once when
    // the context starts: it is skipped. A loop waits and sounds then.
    if (!sbSound.unlocked && !loop) return;
    var effect = { source: null, loading: true };
    sbSound.effects[handle] = effect;
    sbSound.buffer(UTF8ToString(path)).then(function (buffer) {
      if (sbSound.effects[handle] !== effect) return;  // stopped while loading
      if (!buffer) {
        delete sbSound.effects[handle];
        return;
      }
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = !!loop;
      source.playbackRate.value = pitch;
      var level = ctx.createGain();
      level.gain.value = gain;
      var node = source.connect(level);
      if (ctx.createStereoPanner) {
        var panner = ctx.createStereoPanner();
        panner.pan.value = pan;
        node = node.connect(panner);
      }
      node.connect(ctx.destination);
      source.onended = function () {
        if (sbSound.effects[handle] === effect) delete sbSound.effects[handle];
      };
      effect.source = source;
      effect.loading = false;
      source.start();
    });
  },
  sb_sound_effect_stop__deps: ['$sbSound'],
  sb_sound_effect_stop: function (handle) {
    var effect = sbSound.effects[handle];
    if (!effect) return;
    delete sbSound.effects[handle];
    if (effect.source) effect.source.stop();
  },
  sb_sound_effect_stop_all__deps: ['$sbSound'],
  sb_sound_effect_stop_all: function () {
    var all = sbSound.effects;
    sbSound.effects = {};
    Object.keys(all).forEach(function (h) { if (all[h].source) all[h].source.stop(); });
  },
  sb_sound_effect_pause_all__deps: ['$sbSound'],
  sb_sound_effect_pause_all: function (paused) {
    sbSound.paused = !!paused;
    sbSound.apply();
  },
  sb_sound_effect_state__deps: ['$sbSound'],
  sb_sound_effect_state: function (handle) {
    if (!sbSound.effects[handle]) return 0;
    return sbSound.paused ? 2 : 1;
  },
});

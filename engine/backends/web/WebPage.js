// The page's half of WebLoop.cpp: the canvas, pointer, key, history and
// visibility events, and the audio unlock that browsers allow only inside a
// player's gesture.
mergeInto(LibraryManager.library, {
  $sbPage: {
    canvas: null,
    context: null,
    image: null,
    design: null,
    // The frame's pixels last asked of WebLoop.cpp.
    wanted: [0, 0],
    pointer: null,
    firstFrameMs: 0,
    // Runs every hook once, inside the first gesture (WebSound.js adds one).
    gestureHooks: [],
    gestureSeen: false,
    gesture: function () {
      if (sbPage.gestureSeen) return;
      sbPage.gestureSeen = true;
      sbPage.gestureHooks.forEach(function (hook) { hook(); });
    },
    // The canvas's box in device pixels, in the design's 3:4 shape: whole
    // steps of 3 x 4 pixels, so that the frame is the design times a scale
    // exactly, and never below the design's own size (a smaller box shows
    // the design's frame shrunk by the browser).
    framePixels: function () {
      var box = sbPage.canvas.getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      var step = Math.floor(Math.min(box.width * ratio / 3, box.height * ratio / 4) + 1e-3);
      step = Math.max(step, Math.ceil(sbPage.design[1] / 4));
      return [3 * step, 4 * step];
    },
    // Tells the game when the canvas's pixels change: the window resized or
    // the pixel ratio changed (a zoom, a move to another screen).
    followSize: function () {
      var size = sbPage.framePixels();
      if (size[0] === sbPage.wanted[0] && size[1] === sbPage.wanted[1]) return;
      sbPage.wanted = size;
      Module['_sb_page_resize'](size[0], size[1]);
    },
    watchRatio: function () {
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      query.addEventListener('change', function changed() {
        query.removeEventListener('change', changed);
        sbPage.watchRatio();
        sbPage.followSize();
      });
    },
  },

  sb_page_attach__deps: ['$sbPage'],
  sb_page_attach: function (width, height) {
    var canvas = document.getElementById('canvas');
    sbPage.canvas = canvas;
    sbPage.design = [width, height];
    sbPage.context = canvas.getContext('2d', { alpha: false });
    sbPage.followSize();
    window.addEventListener('resize', sbPage.followSize);
    sbPage.watchRatio();

    // The phases of WebLoop.cpp's PointerPhase.
    var DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3;
    function fractions(e) {
      var r = canvas.getBoundingClientRect();
      return [(e.clientX - r.left) / r.width, (e.clientY - r.top) / r.height];
    }
    // Mouse, pen and fingers alike; a second finger is ignored, as on a device.
    canvas.addEventListener('pointerdown', function (e) {
      sbPage.gesture();
      if (sbPage.pointer !== null) return;
      sbPage.pointer = e.pointerId;
      try {
        // Moves and the lift still reach the canvas when the finger strays off it.
        canvas.setPointerCapture(e.pointerId);
      } catch (err) {
        // A pointer the browser no longer knows of: its events come as they are.
      }
      var f = fractions(e);
      Module['_sb_page_touch'](DOWN, f[0], f[1]);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', function (e) {
      if (e.pointerId !== sbPage.pointer) return;
      var f = fractions(e);
      Module['_sb_page_touch'](MOVE, f[0], f[1]);
    });
    function end(phase) {
      return function (e) {
        if (e.pointerId !== sbPage.pointer) return;
        sbPage.pointer = null;
        var f = fractions(e);
        Module['_sb_page_touch'](phase, f[0], f[1]);
      };
    }
    canvas.addEventListener('pointerup', end(UP));
    canvas.addEventListener('pointercancel', end(CANCEL));
    // No scrolling, zooming or menu under a child's fingers.
    canvas.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

    window.addEventListener('keydown', function (e) { sbPage.gesture(); });
    window.addEventListener('keyup', function (e) {
      // As on the desktop: Escape and Backspace.
      if (e.key === 'Escape' || e.key === 'Backspace') Module['_sb_page_back']();
    });
    // The browser's back button: one page of history of our own to step back
    // from, laid down again each time, so that back never leaves the game.
    history.pushState({ shellbright: true }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ shellbright: true }, '');
      Module['_sb_page_back']();
    });
    document.addEventListener('visibilitychange', function () {
      Module['_sb_page_visibility'](document.visibilityState === 'hidden' ? 1 : 0);
    });
  },

  sb_page_present__deps: ['$sbPage'],
  sb_page_present: function (rgba, width, height) {
    var canvas = sbPage.canvas;
    // The backing store changes with the frame, just before its first picture.
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (!sbPage.image || sbPage.image.width !== width || sbPage.image.height !== height) {
      sbPage.image = sbPage.context.createImageData(width, height);
    }
    // ImageData cannot view the threads' shared memory: copy the frame out.
    sbPage.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    sbPage.context.putImageData(sbPage.image, 0, 0);
    if (!sbPage.firstFrameMs) {
      sbPage.firstFrameMs = performance.now();
      if (Module['onFirstFrame']) Module['onFirstFrame'](sbPage.firstFrameMs);
    }
  },

  sb_page_hold: function (scene, seconds) {
    return Module['sbHold'] && Module['sbHold'](UTF8ToString(scene), seconds) ? 1 : 0;
  },
});

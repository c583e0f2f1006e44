// The page's loader: the loading bar, the settings, the store, the asset
// packages and the module; a friendly message with a retry when any of it
// fails; the service worker that keeps the game offline and, on a host that
// cannot send the isolation headers, adds them.
(function () {
  'use strict';
  var build = window.SB_BUILD;
  var query = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var barFill = document.getElementById('bar-fill');
  var failure = document.getElementById('failure');
  // Loading that makes no progress for this long has failed as well.
  var STALL_MS = 15000;
  var failed = false;
  var firstFrame = false;
  // The module's settings; its script reads them when it runs.
  var Module = window.Module = { preRun: [] };

  function fail(why) {
    if (failed) return;
    failed = true;
    console.error('shellbright: ' + why);
    loading.hidden = true;
    canvas.hidden = true;
    failure.hidden = false;
    document.getElementById('retry').focus();
  }
  document.getElementById('retry').addEventListener('click', function () { location.reload(); });
  window.addEventListener('error', function (e) {
    if (!firstFrame) fail(e.message || 'a script failed');
  });
  window.addEventListener('unhandledrejection', function (e) {
    if (!firstFrame) fail(String(e.reason));
  });

  // The bar: the bytes of what the first screens need, and the module's start.
  var progress = { got: 0, total: 1, started: false, last: Date.now() };
  function showProgress() {
    var part = progress.got / progress.total * 0.85 + (progress.started ? 0.15 : 0);
    barFill.style.width = Math.round(Math.min(1, part) * 100) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(part * 100)));
  }
  var watchdog = setInterval(function () {
    if (firstFrame || failed) return clearInterval(watchdog);
    if (Date.now() - progress.last > STALL_MS) fail('loading stalled');
  }, 1000);

  // On a host without the isolation headers the service worker adds them:
  // once it controls the page, one reload makes the page isolated.
  var RELOADED = 'shellbright-isolating';
  if (!window.crossOriginIsolated) {
    var again = window.name === RELOADED;
    window.name = '';
    if (again || !('serviceWorker' in navigator)) {
      fail('this browser cannot give the page the shared memory the game needs');
      return;
    }
    navigator.serviceWorker.register('sw.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function () {
      if (navigator.serviceWorker.controller) return reload();
      navigator.serviceWorker.addEventListener('controllerchange', reload);
    }).catch(function (e) { fail('the service worker: ' + e); });
    return;
  }
  function reload() {
    window.name = RELOADED;
    location.reload();
  }
  if (window.name === RELOADED) window.name = '';

  // Resolves to the bytes of a package, counting them on the bar as they come.
  function fetchPackage(pack, counted) {
    return fetch(pack.file).then(function (reply) {
      if (!reply.ok) throw new Error(pack.file + ': HTTP ' + reply.status);
      var reader = reply.body.getReader();
      var bytes = new Uint8Array(pack.size);
      var at = 0;
      return (function read() {
        return reader.read().then(function (step) {
          if (step.done) {
            if (at !== pack.size) throw new Error(pack.file + ' came incomplete');
            return bytes;
          }
          if (at + step.value.length > pack.size) throw new Error(pack.file + ' is too long');
          bytes.set(step.value, at);
          at += step.value.length;
          if (counted) {
            progress.got += step.value.length;
            progress.last = Date.now();
            showProgress();
          }
          return read();
        });
      })();
    });
  }
  function mount(pack, bytes) {
    pack.files.forEach(function (entry) {
      var path = '/assets/' + entry[0];
      var dir = path.slice(0, path.lastIndexOf('/'));
      Module.FS.mkdirTree(dir);
      Module.FS.writeFile(path, bytes.subarray(entry[1], entry[1] + entry[2]));
    });
  }

  // The packages in order: the loading screen's before the first frame
  // (beside the module), the title's once the module is in, the activities'
  // in the background once the title shows. The first loading screen waits
  // for the title's; a later one for any package still on its way.
  var packages = build.packages;
  var pending = 0;
  var titlePending = true;
  var titleSeen = false;
  var moduleIn = new Promise(function (resolve) { Module.preRun.push(resolve); });
  var manualClock = build.test && query.get('clock') === 'manual';
  // On the test clock everything comes at once: a test's frames never wait for the network.
  var titleShows = new Promise(function (resolve) { Module.sbTitleShows = resolve; });
  if (manualClock) Module.sbTitleShows();
  var unstarted = packages.length;
  // `waited`: a loading screen waits for the package while it is on its way.
  function load(pack, counted, waited) {
    if (waited) {
      ++pending;
      --unstarted;
    }
    return Promise.all([fetchPackage(pack, counted), moduleIn]).then(function (got) {
      mount(pack, got[0]);
      if (waited) --pending;
    });
  }
  progress.total = packages[0].size + packages[1].size;
  var firstPackage = load(packages[0], true, true);
  var titlePackage = moduleIn.then(function () { return load(packages[1], true, true); })
    .then(function () { titlePending = false; });
  // A package in the background has a few tries: a moment without network
  // is no failure yet.
  var TRIES = 3;
  var RETRY_MS = 1500;
  function loadInBackground(pack, tries, waited) {
    return load(pack, false, waited).catch(function (e) {
      if (waited) {
        --pending;
        ++unstarted;
      }
      if (tries <= 1) throw e;
      return new Promise(function (resolve) { setTimeout(resolve, RETRY_MS); })
        .then(function () { return loadInBackground(pack, tries - 1, waited); });
    });
  }
  var rest = Promise.all([titlePackage, titleShows]).then(function () {
    return packages.slice(2).reduce(function (before, pack) {
      return before.then(function () { return loadInBackground(pack, TRIES, true); });
    }, Promise.resolve());
  });
  // A loading screen would wait for ever: say so instead.
  Promise.all([firstPackage, rest]).catch(function (e) { fail(String(e)); });

  // The pictures made at 2x, only for a screen of more than 1.5 pixels a CSS
  // pixel (at 1.5 and below the 1x ones drawn a little larger hold up), once
  // every 1x package is in. Nothing waits for them: until they come the 1x
  // pictures draw, and a package that cannot be had leaves them for good.
  var fetched = packages.map(function (pack) { return pack.file; });
  var larger = (window.devicePixelRatio || 1) > 1.5 ? build.packages2x : [];
  var largerPending = larger.length;
  var largerIn = rest.then(function () {
    return larger.reduce(function (before, pack) {
      return before.then(function () {
        return loadInBackground(pack, TRIES, false).then(function () {
          fetched.push(pack.file);
          // The game reads the screens to come from them.
          Module['_sb_page_pictures_arrived']();
        }, function (e) {
          console.warn('shellbright: the pictures for sharp screens: ' + e);
        }).then(function () { --largerPending; });
      });
    }, Promise.resolve());
  });

  // settings.json beside the page: a host's own servers; none by default.
  var settings = fetch('settings.json', { cache: 'no-cache' }).then(function (reply) {
    return reply.ok ? reply.json() : {};
  }).catch(function () { return {}; }).then(function (json) {
    var lines = [];
    [['promotionServer', 'promo_server'], ['probeUrl', 'probe_url'], ['storePage', 'store_url']]
      .forEach(function (key) {
        var value = json && typeof json[key[0]] === 'string' ? json[key[0]] : '';
        // One line per key: a value cannot bring a line of its own.
        if (/[\u0000-\u001f]/.test(value)) value = '';
        lines.push(key[1] + ' = ' + value);
      });
    return lines.join('\n') + '\n';
  });

  var store = openStore();

  var args = query.has('seed') ? ['--seed', query.get('seed')] : [];
  Object.assign(Module, {
    arguments: args,
    manualClock: manualClock,
    // The module asks for its files by their names before hashing.
    locateFile: function (name) {
      if (/\.worker\.js$/.test(name)) return build.files.worker;
      if (/\.wasm$/.test(name)) return build.files.wasm;
      return name;
    },
    mainScriptUrlOrBlob: build.files.js,
  });
  Module.preRun.unshift(function () {
    Module.addRunDependency('page');
    Promise.all([settings, store]).then(function (ready) {
      Module.FS.writeFile('/settings.conf', ready[0]);
      args.push('--config', '/settings.conf');
      Module.sbStore = ready[1];
      return firstPackage;
    }).then(function () {
      progress.started = true;
      showProgress();
      Module.removeRunDependency('page');
    }, function (e) { fail(String(e)); });
  });
  Object.assign(Module, {
    onAbort: function (what) { fail('the module stopped: ' + what); },
    // The game's own fatal messages start with its name.
    printErr: function (text) {
      console.warn(text);
      if (!firstFrame && /^shellbright: /.test(text)) fail(text);
    },
    onFirstFrame: function () {
      firstFrame = true;
      // From here the bar lies over the game's own loading screen.
      loading.classList.add('over');
      loading.hidden = true;
      afterFirstFrame();
    },
    // Asked each frame: whether the game's clock waits for a package.
    sbHold: function (scene, seconds) {
      if (scene !== build.holdScene && !titleSeen) {
        titleSeen = true;
        Module.sbTitleShows();
      }
      var hold = scene === build.holdScene && seconds >= build.holdAfter &&
        (titleSeen ? pending > 0 : titlePending);
      if (firstFrame && !failed) loading.hidden = !hold;
      return hold;
    },
    sbAssetsPending: function () { return pending + unstarted; },
    // The 2x packages this screen asked for and has not yet mounted.
    sbLargerPending: function () { return largerPending; },
  });

  var script = document.createElement('script');
  script.src = build.files.js;
  script.onerror = function () { fail(script.src + ' did not load'); };
  document.body.appendChild(script);

  function afterFirstFrame() {
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').then(function () {
        return Promise.all([navigator.serviceWorker.ready, rest, largerIn]);
      }).then(function (got) {
        // Every package is in: the worker keeps them for an offline visit.
        if (got[0].active) got[0].active.postMessage({ keep: fetched });
      }).catch(function (e) {
        console.warn('shellbright: no offline copy: ' + e);
      });
    }
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(function () {});
    }
  }

  // The store: its records in IndexedDB, read before the game starts
  // (WebStore.js takes them from there). Resolves to { db, records }; db is
  // null when the browser refuses storage.
  function openStore() {
    return new Promise(function (resolve) {
      function none() { resolve({ db: null, records: {} }); }
      var request;
      try {
        request = indexedDB.open('shellbright', 1);
      } catch (e) {
        return none();
      }
      request.onupgradeneeded = function () { request.result.createObjectStore('store'); };
      request.onerror = none;
      request.onblocked = none;
      request.onsuccess = function () {
        var db = request.result;
        var records = {};
        var walk;
        try {
          walk = db.transaction('store').objectStore('store').openCursor();
        } catch (e) {
          return none();
        }
        walk.onerror = none;
        walk.onsuccess = function () {
          var at = walk.result;
          if (!at) return resolve({ db: db, records: records });
          if (typeof at.value === 'string') records[String(at.key)] = at.value;
          at.continue();
        };
      };
    });
  }
})();

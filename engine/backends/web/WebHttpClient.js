// fetch for WebHttpClient.cpp: every transfer can be aborted by its timers,
// its size cap or a shutdown, and answers once through _sb_http_done.
mergeInto(LibraryManager.library, {
  $sbHttp: {
    live: {},   // id -> AbortController
  },

  sb_http_start__deps: ['$sbHttp'],
  sb_http_start: function (id, method, url, headers, body, bodyLength, connectMs, totalMs,
                           lowSpeedBytes, lowSpeedSeconds, maxBodyBytes) {
    var controller = new AbortController();
    sbHttp.live[id] = controller;
    var answered = false;
    var timers = [];
    function answer(ok, status, bytes) {
      if (answered) return;
      answered = true;
      timers.forEach(clearTimeout);
      timers.forEach(clearInterval);
      var live = sbHttp.live[id] === controller;
      delete sbHttp.live[id];
      if (!live) return;  // shut down: nobody waits for it
      var ptr = 0;
      if (ok && bytes && bytes.length) {
        ptr = _malloc(bytes.length);
        HEAPU8.set(bytes, ptr);
      }
      Module['_sb_http_done'](id, ok ? 1 : 0, status, ptr, ok && bytes ? bytes.length : 0);
    }
    function fail(status) {
      controller.abort();
      answer(false, status || 0, null);
    }

    var init = { method: UTF8ToString(method), signal: controller.signal, redirect: 'follow',
                 headers: new Headers(), credentials: 'omit' };
    UTF8ToString(headers).split('\n').forEach(function (line) {
      var colon = line.indexOf(':');
      if (colon <= 0) return;
      try {
        init.headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
      } catch (e) {
        // A header that the browser keeps for itself is left to the browser.
      }
    });
    if (init.method === 'POST') init.body = HEAPU8.slice(body, body + bodyLength);
    var target = UTF8ToString(url);

    timers.push(setTimeout(function () { fail(0); }, totalMs));
    var connectTimer = setTimeout(function () { fail(0); }, connectMs);
    timers.push(connectTimer);

    fetch(target, init).then(function (response) {
      clearTimeout(connectTimer);
      var status = response.status;
      var declared = Number(response.headers.get('Content-Length'));
      if (declared > maxBodyBytes) return fail(status);
      if (!response.body) {
        return response.arrayBuffer().then(function (b) { answer(true, status, new Uint8Array(b)); });
      }
      var reader = response.body.getReader();
      var chunks = [];
      var total = 0;
      var windowBytes = 0;
      var slowSince = performance.now();
      // The low-speed rule: a whole period under the rate aborts the transfer.
      timers.push(setInterval(function () {
        var now = performance.now();
        if (windowBytes >= lowSpeedBytes) {
          slowSince = now;
        } else if (now - slowSince >= lowSpeedSeconds * 1000) {
          reader.cancel().catch(function () {});
          fail(status);
        }
        windowBytes = 0;
      }, 1000));
      function pump() {
        return reader.read().then(function (part) {
          if (answered) return;
          if (part.done) {
            var bytes = new Uint8Array(total);
            var at = 0;
            chunks.forEach(function (c) { bytes.set(c, at); at += c.length; });
            return answer(true, status, bytes);
          }
          total += part.value.length;
          windowBytes += part.value.length;
          if (total > maxBodyBytes) {
            reader.cancel().catch(function () {});
            return fail(status);
          }
          chunks.push(part.value);
          return pump();
        });
      }
      return pump();
    }).catch(function () { fail(0); });
  },

  sb_http_abort_all__deps: ['$sbHttp'],
  sb_http_abort_all: function () {
    var live = sbHttp.live;
    sbHttp.live = {};
    Object.keys(live).forEach(function (id) { live[id].abort(); });
  },
});

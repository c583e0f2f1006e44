// The page as a host serves it and a family meets it: loading that fails
// shows a message with a retry, progress is kept or the grown-ups are told,
// an ordinary static host and an offline second visit play, the shipped page
// has no test hook and a content security policy, nothing is fetched from
// elsewhere unless the settings name a server, and what the page downloads.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import {
  PLACES, STORE_PAGE, chromiumPath, launchBrowser, newGameContext, openGame, root, scenes, startServer, tap, wait,
  waitForFirstFrame, webDir,
  unlockGift,
} from './support.mjs';

const shippedDir = process.env.WEB_OUT_DIR || path.join(root, 'build/web');
let server;
let browser;
let scratch;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  scratch = mkdtempSync(path.join(os.tmpdir(), 'shellbright-page-'));
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

const failureShown = (page, timeout = 5000) =>
  page.locator('#failure').waitFor({ state: 'visible', timeout });

test('a loading failure shows a message with a retry within seconds, and the retry plays', async () => {
  const cases = [
    { what: 'the title package reset', url: '**/assets-title.*.bin', answer: (r) => r.abort('connectionreset') },
    { what: 'the first package missing', url: '**/assets-loading.*.bin', answer: (r) => r.fulfill({ status: 404 }) },
    // Asked for in the background after a few tries; on the test clock at once.
    { what: 'an activity package missing', url: '**/assets-spa.*.bin', answer: (r) => r.fulfill({ status: 404 }),
      query: '?seed=1&clock=manual', within: 8000 },
    { what: 'the module missing', url: '**/*.wasm', answer: (r) => r.fulfill({ status: 404 }) },
    { what: 'the loader missing', url: '**/shellbright.*.js', answer: (r) => r.fulfill({ status: 404 }) },
    { what: 'a bad seed', query: '?seed=pearl' },
  ];
  for (const c of cases) {
    const context = await newGameContext(browser);
    try {
      if (c.url) await context.route(c.url, c.answer);
      const page = await context.newPage();
      await page.goto(server.url + (c.query || '?seed=1'));
      await failureShown(page, c.within);
      assert.ok(await page.locator('#retry').isVisible(), `${c.what}: a retry button`);
      assert.ok(!(await page.locator('#loading').isVisible()), `${c.what}: the loading bar is gone`);
      if (c.url) {
        await context.unroute(c.url);
        await page.locator('#retry').click();
        await waitForFirstFrame(page);
        assert.ok(await page.locator('#failure').isHidden(), `${c.what}: the retry plays`);
      }
    } finally {
      await context.close();
    }
  }
});

test('the loading indicator is a bar that fills, not a count of bytes, and the game waits behind it', async () => {
  const context = await newGameContext(browser);
  try {
    // The title's package held back: at the end of the game's own loading
    // screen the bar stands part way over it.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await context.route('**/assets-title.*.bin', async (route) => { await held; await route.continue(); });
    const page = await context.newPage();
    await page.goto(server.url + '?seed=1');
    await page.locator('#loading.over').waitFor({ state: 'visible', timeout: 20000 });
    assert.doesNotMatch(await page.locator('body').innerText(), /\d/, 'no numbers on the page');
    const now = await page.locator('#loading').getAttribute('aria-valuenow');
    assert.ok(Number(now) > 0 && Number(now) < 100, `part way: ${now}`);
    // The game waits behind it: no title without its pictures.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1000)));
    assert.deepEqual(await scenes(page), ['LoadingScreen']);
    release();
    await waitForFirstFrame(page);
    await page.waitForFunction(() => window.shellbright.events().some((e) => e.name === 'HelloWorld'));
    assert.ok(await page.locator('#loading').isHidden());
  } finally {
    await context.close();
  }
});

test('the title, the activity selection, the gift box and the gate need no activity\'s package', async () => {
  const context = await newGameContext(browser, { settings: { storePage: STORE_PAGE } });
  try {
    // The activities' packages never come.
    await context.route(/assets-(spa|makeup|dressup)\.[0-9a-f]+\.bin$/, () => {});
    const page = await context.newPage();
    await page.goto(server.url + '?seed=1&clock=manual');
    // Every package in but the activities'.
    await page.waitForFunction(() => window.shellbright && window.shellbright.firstFrameMs() > 0 &&
                               window.shellbright.assetsPending() === window.SB_BUILD.packages.length - 2);
    await wait(page, 9);
    await tap(page, 560, 158);
    await wait(page, 0.5);
    assert.equal(await page.evaluate(() => window.shellbright.play('gate close')), '');
    await wait(page, 0.3);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    await tap(page, ...PLACES.giftButton);
    await wait(page, 0.6);
    await tap(page, ...PLACES.giftVideo);
    await wait(page, 0.2);
    await tap(page, ...PLACES.giftBox);
    await wait(page, 3);
    assert.deepEqual(await scenes(page), ['LoadingScreen', 'HelloWorld', 'LevelScreen']);
    const missing = (await page.evaluate(() => window.shellbright.events())).filter((e) => e.ev === 'missing');
    assert.deepEqual(missing, []);
  } finally {
    await context.close();
  }
});

const noticeShown = (page) => page.evaluate(() =>
  window.shellbright.events().some((e) => e.ev === 'notice' && e.what === 'progress_not_kept'));

// Back to the title, where the notice is shown when progress is not kept.
async function backToTitle(page) {
  await page.keyboard.press('Escape');
  await wait(page, 2);
  assert.equal((await scenes(page)).at(-1), 'HelloWorld');
}

test('with storage refused or full the grown-ups are told; never silence', async () => {
  const cases = [
    { what: 'refused', init: () => {
      Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('no', 'SecurityError'); } });
      Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('no', 'SecurityError'); } });
    } },
    { what: 'full', quota: 1 },
  ];
  for (const c of cases) {
    const context = await newGameContext(browser);
    try {
      if (c.init) await context.addInitScript(c.init);
      const page = await context.newPage();
      if (c.quota) {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: server.url.replace(/\/$/, ''), quotaSize: c.quota });
      }
      await page.goto(server.url + '?seed=1&clock=manual');
      await waitForFirstFrame(page);
      const key = await unlockGift(page);
      await backToTitle(page);
      const told = await noticeShown(page);
      await page.reload();
      await waitForFirstFrame(page);
      const kept = (await page.evaluate(() => window.shellbright.store()))[key] === 1;
      assert.ok(told || kept, `${c.what}: neither kept nor told`);
      assert.ok(told, `${c.what}: the notice is shown`);
      assert.ok(!kept, `${c.what}: nothing is kept`);
    } finally {
      await context.close();
    }
  }
});

test('an older page\'s store in local storage is read once and moved to IndexedDB', async () => {
  const context = await newGameContext(browser);
  try {
    const page = await context.newPage();
    // The older page's store, put there on the same origin before the game loads.
    await page.goto(server.url + 'settings.json');
    await page.evaluate(() => localStorage.setItem('shellbright.store', '{"isRunMoreThanOnce":1,"SNAP":7}'));
    await page.goto(server.url + '?seed=1&clock=manual');
    await waitForFirstFrame(page);
    assert.equal((await page.evaluate(() => window.shellbright.store())).SNAP, 7);
    await unlockGift(page);
    await page.waitForFunction(() => window.shellbright.events().some((e) => e.op === 'committed'));
    assert.equal(await page.evaluate(() => localStorage.getItem('shellbright.store')), null);
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal((await page.evaluate(() => window.shellbright.store())).SNAP, 7);
  } finally {
    await context.close();
  }
});

// A chromium of our own on a profile folder, so that it can be killed as a
// tablet kills a background browser; resolves to { browser, kill }.
async function ownBrowser(profile) {
  const child = spawn(chromiumPath(), ['--headless', '--no-sandbox', '--remote-debugging-port=0',
                                       `--user-data-dir=${profile}`, 'about:blank'],
                      { detached: true, stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/DevTools listening on (ws:\S+)/);
      if (found) resolve(found[1]);
    });
    child.once('exit', (code) => reject(new Error(`chromium stopped with ${code}: ${text}`)));
  });
  const connected = await chromium.connectOverCDP(endpoint);
  const exited = new Promise((resolve) => child.once('exit', resolve));
  return {
    browser: connected,
    kill: async () => {
      process.kill(-child.pid, 'SIGKILL');
      await exited;
    },
  };
}

test('a browser killed 0.1 s or 1 s after a save keeps the progress', async () => {
  for (const afterMs of [100, 1000]) {
    const profile = mkdtempSync(path.join(scratch, 'profile-'));
    let own = await ownBrowser(profile);
    const page = await own.browser.contexts()[0].newPage();
    await page.goto(server.url + '?seed=1&clock=manual');
    await waitForFirstFrame(page);
    const key = await unlockGift(page);
    // The time a tablet may give: counted from the save, on the wall clock.
    await new Promise((resolve) => setTimeout(resolve, afterMs));
    await own.kill();

    own = await ownBrowser(profile);
    try {
      const again = await own.browser.contexts()[0].newPage();
      await again.goto(server.url + '?seed=1&clock=manual');
      await waitForFirstFrame(again);
      const kept = (await again.evaluate(() => window.shellbright.store()))[key] === 1;
      await wait(again, 9);
      const told = await noticeShown(again);
      assert.ok(kept || told, `killed ${afterMs} ms after the save: neither kept nor told`);
      assert.ok(kept, `killed ${afterMs} ms after the save: the unlock is kept`);
    } finally {
      await own.kill();
    }
  }
});

// python3 -m http.server on a folder: an ordinary static host with no headers of its own.
function plainHost(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '0', '--directory', dir],
                        { stdio: ['ignore', 'pipe', 'ignore'] });
    child.once('error', reject);
    child.stdout.on('data', (line) => {
      const port = String(line).match(/port (\d+)/);
      if (port) resolve({ url: `http://127.0.0.1:${port[1]}/`, stop: () => child.kill() });
    });
  });
}

test('an ordinary static host plays: the service worker makes the page isolated', async () => {
  const host = await plainHost(webDir);
  const context = await newGameContext(browser, { serviceWorkers: 'allow' });
  try {
    const page = await openGame(context, host.url, '?seed=1&clock=manual');
    assert.equal(await page.evaluate(() => crossOriginIsolated), true);
    await wait(page, 9);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    assert.equal((await scenes(page)).at(-1), 'LevelScreen');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    host.stop();
  }
});

// Polls `check` (an async function run in the page) until it is true.
async function until(page, check, arg) {
  for (let tries = 0; tries < 150; ++tries) {
    if (await page.evaluate(check, arg)) return;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  throw new Error(`not so after 30 s: ${check}`);
}

// Until the service worker controls the page and keeps every file of the build.
const keptOffline = (page) => until(page, async () => {
  if (!navigator.serviceWorker.controller) return false;
  const keys = await caches.keys();
  if (keys.length !== 1) return false;
  const kept = (await (await caches.open(keys[0])).keys()).map((r) => r.url);
  return window.SB_BUILD.packages.every((p) => kept.some((u) => u.endsWith(p.file)));
});

test('the second visit plays offline, and a new build replaces the old one', async () => {
  const dir = path.join(scratch, 'site');
  cpSync(webDir, dir, { recursive: true });
  let site = await startServer(dir);
  const context = await newGameContext(browser, { serviceWorkers: 'allow' });
  try {
    const page = await openGame(context, site.url, '?seed=1&clock=manual');
    await keptOffline(page);
    await site.stop();
    await page.reload();
    await waitForFirstFrame(page);
    await wait(page, 9);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    await tap(page, ...PLACES.spa);
    await wait(page, 9);
    assert.equal((await scenes(page)).at(-1), 'SpaView', 'the spa offline');

    // A new build on the same address: its worker takes over and drops the old files.
    const sw = path.join(dir, 'sw.js');
    writeFileSync(sw, readFileSync(sw, 'utf8').replace(/const BUILD = '\w+'/, "const BUILD = 'next'"));
    rmSync(sw + '.gz', { force: true });
    site = await startServer(dir, new URL(site.url).port);
    await page.reload();
    await waitForFirstFrame(page);
    await until(page, async () => {
      const keys = await caches.keys();
      return keys.length === 1 && keys[0] === 'shellbright-next';
    });
  } finally {
    await context.close();
    site.stop();
  }
});

test('the web app manifest names the game and its icons', async () => {
  const html = readFileSync(path.join(shippedDir, 'index.html'), 'utf8');
  const manifest = JSON.parse(readFileSync(path.join(shippedDir, html.match(/rel="manifest" href="([^"]+)"/)[1])));
  assert.equal(manifest.display, 'fullscreen');
  const sizes = manifest.icons.map((i) => i.sizes);
  assert.deepEqual(sizes, ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    const png = readFileSync(path.join(shippedDir, icon.src));
    const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${w}x${h}`, icon.sizes);
  }
});

test('with no promotion server nothing is fetched from elsewhere', async () => {
  const context = await newGameContext(browser);
  try {
    const elsewhere = [];
    context.on('request', (r) => { if (!r.url().startsWith(server.url)) elsewhere.push(r.url()); });
    const page = await openGame(context, server.url, '?seed=1&clock=manual');
    await wait(page, 9);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 200)));
    assert.deepEqual(elsewhere, []);
    const asked = (await page.evaluate(() => window.shellbright.events())).filter((e) => e.ev === 'http');
    assert.deepEqual(asked, []);
  } finally {
    await context.close();
  }
});

test('the shipped page has no test hook, no test clock, and a content security policy', async () => {
  const shipped = await startServer(shippedDir);
  const context = await newGameContext(browser);
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(shipped.url + '?seed=1&clock=manual');
    await page.locator('#loading').waitFor({ state: 'hidden', timeout: 30000 });
    assert.equal(await page.evaluate(() => typeof window.shellbright), 'undefined');
    // The frames run on the real clock whatever the address says: the picture changes.
    const picture = () => page.evaluate(() => document.getElementById('canvas').toDataURL());
    const first = await picture();
    await page.waitForFunction((was) => document.getElementById('canvas').toDataURL() !== was, first,
                               { timeout: 10000 });
    // A script put into the page does not run.
    const ran = await page.evaluate(() => new Promise((resolve) => {
      document.addEventListener('securitypolicyviolation', () => resolve(false), { once: true });
      const s = document.createElement('script');
      s.textContent = 'window.injected = true';
      document.body.appendChild(s);
      setTimeout(() => resolve(window.injected === true), 200);
    }));
    assert.equal(ran, false);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    shipped.stop();
  }
});

test('the download: little before the first frame, at most 10 MB gzip in all at 1x', () => {
  const html = readFileSync(path.join(shippedDir, 'index.html'), 'utf8');
  const pageJs = html.match(/src="(page\.[0-9a-f]+\.js)"/)[1];
  const build = JSON.parse(readFileSync(path.join(shippedDir, pageJs), 'utf8').match(/var SB_BUILD = (.*);\n/)[1]);
  const gz = (name) => gzipSync(readFileSync(path.join(shippedDir, name))).length;
  const sent = (name) => Math.min(gz(name), readFileSync(path.join(shippedDir, name)).length);
  const first = ['index.html', pageJs, build.files.js, build.files.wasm, build.packages[0].file]
    .reduce((sum, f) => sum + gz(f), 0);
  // The 2x pictures come only to a screen that wants them, in packages of their own.
  const larger = new Set(build.packages2x.map((p) => p.file));
  assert.ok(larger.size > 0, 'the 2x pictures are laid out');
  for (const p of build.packages2x) assert.match(p.file, /^assets-\w+-2x\.[0-9a-f]+\.bin$/);
  const all = readdirSync(shippedDir).filter((f) => !f.endsWith('.gz') && !larger.has(f))
    .reduce((sum, f) => sum + sent(f), 0);
  // What the first frame waits for fits in about a second at 10 Mbit/s.
  assert.ok(first < 1.2e6, `${first} bytes before the first frame`);
  assert.ok(all <= 10e6, `${all} bytes in all`);
});

test('the server compresses, validates strongly and caches hashed files for a year', async () => {
  const html = readFileSync(path.join(webDir, 'index.html'), 'utf8');
  const pageJs = html.match(/src="(page\.[0-9a-f]+\.js)"/)[1];
  const ask = (name, headers = {}) => fetch(server.url + name, { headers: { 'Accept-Encoding': 'gzip', ...headers } });
  for (const [name, cache] of [[pageJs, 'public, max-age=31536000, immutable'], ['index.html', 'no-cache'],
                               ['sw.js', 'no-cache'], ['settings.json', 'no-cache']]) {
    const reply = await ask(name);
    assert.equal(reply.status, 200, name);
    assert.equal(reply.headers.get('cache-control'), cache, name);
    assert.equal(reply.headers.get('x-content-type-options'), 'nosniff', name);
    const etag = reply.headers.get('etag');
    assert.match(etag, /^"[0-9a-f]+(-gz)?"$/, `${name}: a strong validator`);
    await reply.arrayBuffer();
    const again = await ask(name, { 'If-None-Match': etag });
    assert.equal(again.status, 304, `${name}: not sent twice`);
  }
  const script = await ask(pageJs);
  assert.equal(script.headers.get('content-encoding'), 'gzip');
  assert.equal(await script.text(), readFileSync(path.join(webDir, pageJs), 'utf8'));
  assert.equal((await ask('../../etc/passwd')).status, 404);
});

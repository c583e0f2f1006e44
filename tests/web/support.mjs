// What the browser tests share: the page's static server on 127.0.0.1,
// Debian's chromium (never a downloaded browser), and moves in the game's
// design space (768 x 1024 points, origin at the bottom left, y up).
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The page with the test hook (scripts/web lays it out beside the shipped one).
export const webDir = process.env.WEB_TEST_DIR || path.join(root, 'build/web-test');
export const nativeBuild = process.env.BUILD_DIR || path.join(root, 'build');
export const DESIGN = { width: 768, height: 1024 };
export const FRAME = 1 / 60;

// Starts tools/web/serve.py on a free port (or `port`); resolves to { url, stop }.
export function startServer(dir = webDir, port = 0) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(root, 'tools/web/serve.py'), dir, '--port', String(port)],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    child.once('error', reject);
    child.stdout.once('data', (line) => {
      // stop() resolves once the server has let go of its port.
      const exited = new Promise((done) => child.once('exit', done));
      resolve({ url: line.toString().trim(), stop: () => { child.kill(); return exited; } });
    });
    child.once('exit', (code) => reject(new Error(`the server stopped with ${code}`)));
  });
}

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on the PATH: scripts/web-setup installs it');
}

// `wrapper` (a program that runs chromium with its arguments, such as one
// core's worth of taskset) stands in for chromium when given.
// The browser's own autoplay rule: sound waits for a player's gesture.
export function launchBrowser(wrapper) {
  return chromium.launch({ executablePath: wrapper || chromiumPath(), args: ['--no-sandbox'] });
}

// A browser profile of its own whose requests never leave this machine:
// anything for another host is answered here with a stub page. `settings`
// stands in for the page's settings.json; service workers are kept out
// unless `serviceWorkers: 'allow'` (they would serve later loads themselves).
export async function newGameContext(browser, { settings, ...options } = {}) {
  const context = await browser.newContext({ viewport: { width: 900, height: 1000 },
                                             serviceWorkers: 'block', ...options });
  await context.route((url) => !['127.0.0.1', 'localhost'].includes(url.hostname), (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<p>elsewhere</p>' }));
  if (settings) {
    await context.route('**/settings.json', (route) => route.fulfill({ json: settings }));
  }
  return context;
}

// The store page both builds are given where a test needs the grown-ups' gate
// in front of more games (headless through --config, the page through settings.json).
export const STORE_PAGE = 'https://store.example/apps';

// Opens the page and waits for its first frame. Collects the page's errors
// in page.errors so that a test can assert there were none.
export async function openGame(context, serverUrl, query = '') {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(serverUrl + query);
  await waitForFirstFrame(page);
  return page;
}

// The first frame; on the test clock also every asset package in (the 2x
// pictures too where the screen asks for them), so that its frames never
// wait for the network.
export async function waitForFirstFrame(page) {
  const manual = new URL(page.url()).searchParams.get('clock') === 'manual';
  await page.waitForFunction((m) => window.shellbright && window.shellbright.firstFrameMs() > 0 &&
                             (!m || (window.shellbright.assetsPending() === 0 &&
                                     window.shellbright.largerPending() === 0)),
                             manual, { timeout: 30000 });
}

// The test hook's clock (?clock=manual): frames of 1/60 s, as headless.
export async function wait(page, seconds) {
  await page.evaluate((n) => window.shellbright.step(n), Math.round(seconds / FRAME));
}

// Where a design point is on the page, in CSS pixels.
export async function pagePoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x / DESIGN.width) * box.width,
           y: box.y + (1 - y / DESIGN.height) * box.height };
}

// A real mouse press and release at a design point. On the manual clock one
// frame passes after each, as the headless driver's tap does.
export async function tap(page, x, y, { manual = true } = {}) {
  const p = await pagePoint(page, x, y);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  if (manual) await page.evaluate(() => window.shellbright.step(1));
  await page.mouse.up();
  if (manual) await page.evaluate(() => window.shellbright.step(1));
}

export async function scenes(page) {
  return page.evaluate(() =>
    window.shellbright.events().filter((e) => e.ev === 'scene').map((e) => e.name));
}

// On the real clock: waits until `name` has been shown.
export async function waitForScene(page, name, timeout = 30000) {
  await page.waitForFunction((n) =>
    window.shellbright.events().some((e) => e.ev === 'scene' && e.name === n),
                             name, { timeout });
}

// On the real clock: waits until `seconds` of game time have passed since
// `name` was shown (a slow machine's frames are capped, so game time can lag).
export async function waitInScene(page, name, seconds, timeout = 60000) {
  await page.waitForFunction(([n, s]) => {
    const shown = window.shellbright.events().find((e) => e.ev === 'scene' && e.name === n);
    return shown && window.shellbright.time() >= shown.t + s;
  }, [name, seconds], { timeout });
}

// Finds the first node called `name` in a scene dump.
export function findNode(node, name) {
  if (!node) return null;
  if (node.name === name) return node;
  for (const child of node.children || []) {
    const found = findNode(child, name);
    if (found) return found;
  }
  return null;
}

export function webBuildPresent() {
  return existsSync(path.join(webDir, 'index.html'));
}

// The game's taps, from tests/e2e/tour.script: design points.
export const PLACES = {
  play: [374, 218],
  giftButton: [647, 210],
  giftVideo: [456, 466],
  giftBox: [381, 517],
  spa: [212, 541],
  makeup: [540, 541],
  moreGames: [710, 786],
  snapshot: [65, 776],
  share: [384, 122.4],
};

// Plays to the gift unlock on the test clock; resolves to the key unlocked.
export async function unlockGift(page) {
  await wait(page, 9);
  await tap(page, ...PLACES.play);
  await wait(page, 7);
  const before = await page.evaluate(() => window.shellbright.store());
  await tap(page, ...PLACES.giftButton);
  await wait(page, 0.6);
  await tap(page, ...PLACES.giftVideo);
  await wait(page, 0.2);
  await tap(page, ...PLACES.giftBox);
  await wait(page, 1);
  const stored = await page.evaluate(() => window.shellbright.store());
  const unlocked = Object.keys(stored).filter((k) => stored[k] === 1 && before[k] !== 1);
  assert.equal(unlocked.length, 1, `one item unlocks: ${unlocked}`);
  return unlocked[0];
}

// The native build run headless as the page's peer, in a scratch folder of
// its own, with the test's store page so that both draw the same buttons.
export class HeadlessRuns {
  constructor(prefix) {
    this.scratch = mkdtempSync(path.join(os.tmpdir(), prefix));
    this.storeConfig = path.join(this.scratch, 'store.conf');
    writeFileSync(this.storeConfig, `store_url = ${STORE_PAGE}\n`);
    this.shots = 0;
  }

  // Standard output of the headless build playing `script`.
  play(script, scale = 1) {
    return execFileSync(path.join(nativeBuild, 'shellbright'),
                        ['--headless', '--script', '-', '--seed', '1', '--scale', String(scale),
                         '--config', this.storeConfig],
                        { input: script, stdio: ['pipe', 'pipe', 'inherit'] });
  }

  // The headless build's picture after `script` at `scale`, as a PNG in base64.
  shot(script, scale = 1) {
    const shot = path.join(this.scratch, `shot-${scale}-${++this.shots}.png`);
    this.play(`${script}\nshot ${shot}\n`, scale);
    return readFileSync(shot).toString('base64');
  }

  dispose() {
    rmSync(this.scratch, { recursive: true, force: true });
  }
}

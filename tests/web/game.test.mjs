// The browser build in Debian's chromium: the title as the headless build
// draws it, the way from the title to the spa with real mouse presses, the
// store across a reload, and a run with the network gone. Run by
// scripts/test-web (scripts/test runs it when build/web/ exists).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  PLACES, findNode, launchBrowser, nativeBuild, openGame, scenes, startServer, tap, wait,
  waitForFirstFrame, waitForScene,
} from './support.mjs';

let server;
let browser;
let scratch;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  scratch = mkdtempSync(path.join(os.tmpdir(), 'shellbright-web-'));
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// Each test has a fresh browser profile: an empty store, as on a first visit.
async function withGame(query, body) {
  const context = await browser.newContext({ viewport: { width: 900, height: 1000 } });
  try {
    const page = await openGame(context, server.url, query);
    await body(page, context);
    assert.deepEqual(page.errors, [], 'the page threw');
  } finally {
    await context.close();
  }
}

// The headless build's picture after `script`, as RGBA bytes, read by the browser.
function headlessShot(script) {
  const shot = path.join(scratch, `shot-${Date.now()}.png`);
  execFileSync(path.join(nativeBuild, 'shellbright'),
               ['--headless', '--script', '-', '--seed', '1'],
               { input: `${script}\nshot ${shot}\n`, stdio: ['pipe', 'ignore', 'inherit'] });
  return readFileSync(shot).toString('base64');
}

// Compares the canvas with a PNG, channel by channel.
async function compareCanvas(page, pngBase64) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                            { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const canvas = document.getElementById('canvas');
    const want = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    want.drawImage(picture, 0, 0);
    const a = want.getImageData(0, 0, picture.width, picture.height).data;
    const b = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    if (a.length !== b.length) return { sizes: [picture.width, picture.height, canvas.width, canvas.height] };
    let off = 0;
    let sum = 0;
    for (let i = 0; i < a.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(a[i + c] - b[i + c]));
      sum += worst;
      if (worst > 16) ++off;
    }
    return { pixels: a.length / 4, off, mean: sum / (a.length / 4) };
  }, pngBase64);
}

test('the title appears as the headless build draws the same moment', async () => {
  await withGame('?seed=1&clock=manual', async (page) => {
    await wait(page, 9);
    assert.deepEqual(await scenes(page), ['LoadingScreen', 'HelloWorld']);
    const diff = await compareCanvas(page, headlessShot('wait 9'));
    assert.equal(diff.sizes, undefined, `picture sizes differ: ${diff.sizes}`);
    // The same code draws both; only the SIMD of the two machines may round apart.
    assert.ok(diff.off / diff.pixels < 0.002, `${diff.off} of ${diff.pixels} pixels differ`);
    assert.ok(diff.mean < 1, `mean difference ${diff.mean}`);
  });
});

test('a tap on play reaches the activity selection, and the spa starts', async () => {
  await withGame('?seed=1&clock=manual', async (page) => {
    await wait(page, 9);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    assert.equal((await scenes(page)).at(-1), 'LevelScreen');
    const levels = await page.evaluate(() => window.shellbright.dump());
    assert.ok(findNode(levels, 'giftButton'), 'the activity selection shows its gift button');

    await tap(page, ...PLACES.spa);
    await wait(page, 9);
    assert.deepEqual((await scenes(page)).slice(-2), ['LoadingScreen', 'SpaView']);
  });
});

test('a gift unlock survives a page reload', async () => {
  await withGame('?seed=1&clock=manual', async (page) => {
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
    const events = await page.evaluate(() => window.shellbright.events());
    const setAt = events.findIndex((e) => e.ev === 'store' && e.key === unlocked[0] && e.value === 1);
    assert.ok(events.slice(setAt).some((e) => e.ev === 'store' && e.op === 'flush'),
              'the unlock is flushed');

    await page.reload();
    await waitForFirstFrame(page);
    const reloaded = await page.evaluate(() => window.shellbright.store());
    assert.equal(reloaded[unlocked[0]], 1);
    assert.deepEqual(reloaded, stored);
  });
});

test('a run with the network blocked still plays', async () => {
  // The real clock: frames come from the browser's animation frames.
  await withGame('', async (page, context) => {
    await context.setOffline(true);
    await waitForScene(page, 'HelloWorld');
    // The title's buttons roll in for a while after the scene appears.
    await page.waitForTimeout(2500);
    await tap(page, ...PLACES.play, { manual: false });
    await waitForScene(page, 'LevelScreen');
    await page.waitForTimeout(6500);
    await tap(page, ...PLACES.spa, { manual: false });
    await waitForScene(page, 'SpaView');
    const events = await page.evaluate(() => window.shellbright.events());
    assert.ok(events.some((e) => e.ev === 'http'), 'the game asked the network');
    const frames = await page.evaluate(() => window.shellbright.frameTimes());
    assert.ok(frames.length > 100, 'the loop kept drawing');
  });
});

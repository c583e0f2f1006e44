// The page at the screen's own pixels: at a pixel ratio of 2 the canvas holds
// twice its box's pixels a side, draws from the 2x pictures as the headless
// build does at --scale 2, takes taps where they land, plays on when the 2x
// pictures cannot be had, and saves its snapshot at the frame's pixels; at 1
// the 2x pictures are never asked for; a resize and a new pixel ratio change
// the frame's pixels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  HeadlessRuns, PLACES, STORE_PAGE, launchBrowser, newGameContext, openGame, scenes, startServer, tap, wait,
} from './support.mjs';

let server;
let browser;
let headless;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  headless = new HeadlessRuns('shellbright-scale-');
});

after(async () => {
  await browser?.close();
  server?.stop();
  headless?.dispose();
});

const LARGER = /assets-\w+-2x\.[0-9a-f]+\.bin$/;

// A fresh profile at `scale` device pixels a CSS pixel (and the headless
// runs' store page), recording the asset packages it asks for.
async function withScale(scale, body, viewport = { width: 768, height: 1024 }, more = {}) {
  const context = await newGameContext(browser, { viewport, deviceScaleFactor: scale,
                                                  settings: { storePage: STORE_PAGE }, ...more });
  const asked = [];
  context.on('request', (r) => { if (/\.bin$/.test(r.url())) asked.push(r.url()); });
  try {
    const page = await openGame(context, server.url, '?seed=1&clock=manual');
    await body(page, asked, context);
    assert.deepEqual(page.errors, [], 'the page threw');
  } finally {
    await context.close();
  }
}

const canvasSize = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const box = c.getBoundingClientRect();
  return { width: c.width, height: c.height, boxWidth: box.width, boxHeight: box.height };
});

// The browser tells the page of a resize in a rendering step of its own:
// frames of the test clock until the canvas is `width` pixels wide (or 2 s).
async function untilCanvasWidth(page, width) {
  for (let tries = 0; tries < 100; ++tries) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => {
      window.shellbright.step(1);
      resolve();
    })));
    if ((await canvasSize(page)).width === width) return;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The canvas against two PNGs: `same` (of the canvas's size) channel by
// channel, and the edge energy (mean squared step between neighbours, which
// a blur lowers) of the canvas and of `coarse` stretched over the canvas by
// the browser.
function compare(page, same, coarse) {
  return page.evaluate(async ([sameB64, coarseB64]) => {
    const canvas = document.getElementById('canvas');
    const w = canvas.width;
    const h = canvas.height;
    async function pixels(b64, smooth) {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
                                              { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
      const ctx = new OffscreenCanvas(w, h).getContext('2d');
      ctx.imageSmoothingEnabled = smooth;
      ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(picture, 0, 0, w, h);
      return { data: ctx.getImageData(0, 0, w, h).data, width: picture.width };
    }
    function energy(d) {
      let sum = 0;
      for (let y = 0; y + 1 < h; ++y) {
        for (let x = 0; x + 1 < w; ++x) {
          const i = (y * w + x) * 4;
          for (let c = 0; c < 3; ++c) {
            const across = d[i + c] - d[i + 4 + c];
            const down = d[i + c] - d[i + w * 4 + c];
            sum += across * across + down * down;
          }
        }
      }
      return sum / (w * h);
    }
    const got = canvas.getContext('2d').getImageData(0, 0, w, h).data;
    const want = await pixels(sameB64, false);
    let off = 0;
    for (let i = 0; i < got.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) worst = Math.max(worst, Math.abs(got[i + c] - want.data[i + c]));
      if (worst > 16) ++off;
    }
    const stretched = await pixels(coarseB64, true);
    return { sameWidth: want.width, off: off / (w * h), energy: energy(got), stretched: energy(stretched.data) };
  }, [same, coarse]);
}

test('at a pixel ratio of 2 the canvas is twice its box, drawn from the 2x pictures, and taps land', async () => {
  await withScale(2, async (page, asked) => {
    const size = await canvasSize(page);
    assert.deepEqual(size, { width: 1536, height: 2048, boxWidth: 768, boxHeight: 1024 });
    const sets = await page.evaluate(() => window.SB_BUILD.packages2x.map((p) => p.file));
    for (const file of sets) assert.ok(asked.some((u) => u.endsWith(file)), `${file} was fetched`);

    await wait(page, 9);
    assert.deepEqual(await scenes(page), ['LoadingScreen', 'HelloWorld']);
    const diff = await compare(page, headless.shot('wait 9', 2), headless.shot('wait 9', 1));
    assert.equal(diff.sameWidth, 1536);
    // As the headless build draws at --scale 2: only the SIMD of the two machines may round apart.
    assert.ok(diff.off < 0.002, `${diff.off * 100}% of the pixels differ from the headless 2x shot`);
    // The detail the 1x frame lacks, stretched as the browser used to.
    assert.ok(diff.energy > 1.5 * diff.stretched,
              `edge energy ${diff.energy} against ${diff.stretched} for the 1x frame stretched`);

    await tap(page, ...PLACES.play);
    await wait(page, 7);
    assert.equal((await scenes(page)).at(-1), 'LevelScreen');
    await tap(page, ...PLACES.spa);
    await wait(page, 9);
    assert.equal((await scenes(page)).at(-1), 'SpaView');
  });
});

test('at a pixel ratio of 2 without the 2x pictures the game plays from the 1x ones', async () => {
  const context = await newGameContext(browser, { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 });
  try {
    await context.route(LARGER, (route) => route.fulfill({ status: 404 }));
    // Waits for the 2x packages to be given up on, after their tries.
    const page = await openGame(context, server.url, '?seed=1&clock=manual');
    await wait(page, 9);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    assert.equal((await scenes(page)).at(-1), 'LevelScreen');
    assert.equal(await page.locator('#failure').isVisible(), false);
    assert.equal((await canvasSize(page)).width, 1536);
    const missing = (await page.evaluate(() => window.shellbright.events())).filter((e) => e.ev === 'missing');
    assert.deepEqual(missing, []);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('at a pixel ratio of 1 the 2x pictures are never asked for, by the page or its service worker', async () => {
  await withScale(1, async (page, asked) => {
    assert.deepEqual(await canvasSize(page), { width: 768, height: 1024, boxWidth: 768, boxHeight: 1024 });
    await wait(page, 9);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    await tap(page, ...PLACES.spa);
    await wait(page, 9);
    assert.equal((await scenes(page)).at(-1), 'SpaView');
    // Until the service worker keeps every package the page fetched for an offline visit.
    await page.waitForFunction(async () => {
      const keys = await caches.keys();
      if (keys.length !== 1) return false;
      const kept = (await (await caches.open(keys[0])).keys()).map((r) => r.url);
      return window.SB_BUILD.packages.every((p) => kept.some((u) => u.endsWith(p.file)));
    }, null, { timeout: 30000, polling: 200 });
    assert.ok(asked.length >= 5, `the 1x packages: ${asked}`);
    assert.deepEqual(asked.filter((u) => LARGER.test(u)), []);
  }, undefined, { serviceWorkers: 'allow' });
});

test('a resize and a new pixel ratio change the frame\'s pixels, and taps still land', async () => {
  await withScale(1, async (page, asked, context) => {
    // A box of 750 x 1000 CSS pixels: fewer than the design's, which it keeps.
    assert.deepEqual(await canvasSize(page), { width: 768, height: 1024, boxWidth: 750, boxHeight: 1000 });
    await page.setViewportSize({ width: 1600, height: 2100 });
    await untilCanvasWidth(page, 1575);
    // 1575 x 2100: the box in whole steps of 3 x 4 pixels.
    assert.deepEqual(await canvasSize(page), { width: 1575, height: 2100, boxWidth: 1575, boxHeight: 2100 });

    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   { width: 900, height: 1000, deviceScaleFactor: 2, mobile: false });
    await page.waitForFunction(() => window.devicePixelRatio === 2);
    await untilCanvasWidth(page, 1500);
    assert.deepEqual(await canvasSize(page), { width: 1500, height: 2000, boxWidth: 750, boxHeight: 1000 });
    await wait(page, 8);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    assert.equal((await scenes(page)).at(-1), 'LevelScreen');
  }, { width: 900, height: 1000 });
});

test('at a pixel ratio of 2 the snapshot is saved at the frame\'s pixels', async () => {
  const context = await newGameContext(browser, { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 });
  try {
    // A player who has finished the spa once: the makeup is open.
    await context.addInitScript(() => {
      if (!localStorage.getItem('shellbright.store')) {
        localStorage.setItem('shellbright.store', '{"isRunMoreThanOnce":1,"isopenMakeupView":1}');
      }
    });
    const page = await openGame(context, server.url, '?seed=1&clock=manual');
    await wait(page, 9);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    await tap(page, ...PLACES.makeup);
    await wait(page, 10);
    assert.equal((await scenes(page)).at(-1), 'MakeupView');
    await tap(page, ...PLACES.snapshot);
    await wait(page, 1.5);
    const size = await page.evaluate(() => {
      const file = window.shellbright.events().find((e) => e.ev === 'file');
      const png = Module.FS.readFile(file.path);
      const view = new DataView(png.buffer, png.byteOffset);
      return [view.getUint32(16), view.getUint32(20)];
    });
    assert.deepEqual(size, [1536, 2048]);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

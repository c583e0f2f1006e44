// Measures the browser build by hand (not a test): a frame's main-thread
// time (tick, paint and the canvas copy, by the page's own performance.now(),
// over N frames) on the title, the spa idle and the spa scrubbed, with
// chromium held to one core at a pixel ratio of SCALE, the first frame after
// load (on this machine's loopback, and at 10 Mbit/s with 40 ms latency), and
// the download's size as served (gzip where the build made a copy), at 1x and
// the 2x pictures' packages apart.
//   node bench/web/measure.mjs [--frames N] [--cores LIST] [--scale SCALE]   (after scripts/test-web)
import { chmodSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  PLACES, chromiumPath, launchBrowser, newGameContext, openGame, pagePoint, startServer, tap,
  waitForScene, waitInScene, webDir,
} from '../../tests/web/support.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const frames = Number(option('--frames', 300));
const cores = option('--cores', '0');
const scale = Number(option('--scale', 1));
const viewport = { width: 768, height: 1024 };

function stats(ms) {
  const s = [...ms].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return { frames: s.length, median: at(0.5), p95: at(0.95), max: s.at(-1) };
}

function downloadSize() {
  const rows = readdirSync(webDir).filter((name) => !name.endsWith('.gz')).map((name) => {
    const bytes = readFileSync(path.join(webDir, name));
    return { name, bytes: bytes.length,
             gzip: Math.min(bytes.length, gzipSync(bytes, { level: 9 }).length) };
  });
  const sum = (list) => list.reduce((t, r) => ({ bytes: t.bytes + r.bytes, gzip: t.gzip + r.gzip }),
                                    { bytes: 0, gzip: 0 });
  const larger = (r) => /^assets-\w+-2x\./.test(r.name);
  return { rows, at1x: sum(rows.filter((r) => !larger(r))), the2xPictures: sum(rows.filter(larger)) };
}

// Chromium and every process it starts, on the given cores only.
const scratch = mkdtempSync(path.join(os.tmpdir(), 'shellbright-measure-'));
const wrapper = path.join(scratch, 'chromium-on-cores');
writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cores} ${chromiumPath()} "$@"\n`);
chmodSync(wrapper, 0o755);

let scrubSounds = 0;
const server = await startServer();
const browser = await launchBrowser(wrapper);
try {
  const context = await newGameContext(browser, { viewport, deviceScaleFactor: scale });
  const loadStart = Date.now();
  const page = await openGame(context, server.url);
  const firstFrame = await page.evaluate(() => window.shellbright.firstFrameMs());
  const firstFrameWall = Date.now() - loadStart;
  const firstFrameAt10Mbit = await firstFrameOnSlowNetwork();

  await waitForScene(page, 'HelloWorld');
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width,
                                            document.getElementById('canvas').height]);
  // The title as a player at this pixel ratio sees it once its pictures are in.
  await page.waitForFunction(() => window.shellbright.largerPending() === 0, null, { timeout: 120000 });
  const title = await sample(page);
  // Every frame from here to the spa, through two scene builds and a loading screen.
  await page.evaluate(() => window.shellbright.frameTimes(true));
  await waitInScene(page, 'HelloWorld', 2);
  await tap(page, ...PLACES.play, { manual: false });
  await waitInScene(page, 'LevelScreen', 6.5);
  await tap(page, ...PLACES.spa, { manual: false });
  await waitInScene(page, 'SpaView', 3);
  const route = (await page.evaluate(() => window.shellbright.frameTimes())).sort((a, b) => b - a);
  const toSpa = { frames: route.length, longest: route.slice(0, 5),
                  over16ms: route.filter((ms) => ms > 1000 / 60).length };
  const memoryMB = await page.evaluate(() => Module.wasmMemory.buffer.byteLength / 1048576);
  const spaIdle = await sample(page);
  const spaScrub = await sample(page, async () => {
    // The scrubber from its tray onto the face, rubbed to and fro.
    const from = await pagePoint(page, 495, 200.8);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let i = 0; i < frames; ++i) {
      const p = await pagePoint(page, 300 + (i * 37) % 285, 262 + (i * 53) % 140);
      await page.mouse.move(p.x, p.y);
      await page.waitForTimeout(16);
    }
    await page.mouse.up();
    scrubSounds = (await page.evaluate(() => window.shellbright.events()))
      .filter((e) => e.ev === 'effect' && e.file === 'Scrubber.mp3').length;
  });
  const size = downloadSize();
  console.error('scrubber sounds during the scrub:', scrubSounds);
  console.log(JSON.stringify({ cores, scale, canvas, firstFrameMs: firstFrame,
                               firstFrameWallMs: firstFrameWall, firstFrameAt10Mbit,
                               title, toSpa, spaIdle, spaScrub, memoryMB,
                               download: { at1x: size.at1x, the2xPictures: size.the2xPictures } },
                             null, 2));
  if (page.errors.length) console.error('page errors:', page.errors);
} finally {
  await browser.close();
  server.stop();
  rmSync(scratch, { recursive: true, force: true });
}

// The first frame of a first visit at 10 Mbit/s down, 40 ms each way; when
// the title's package was in (the loading screen waits for it); and when the
// last 2x package was (at a pixel ratio above 1.5).
async function firstFrameOnSlowNetwork() {
  const context = await newGameContext(browser, { viewport, deviceScaleFactor: scale });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 });
    await page.goto(server.url);
    await page.waitForFunction(() => window.shellbright && window.shellbright.firstFrameMs() > 0,
                               null, { timeout: 60000 });
    const firstFrameMs = await page.evaluate(() => window.shellbright.firstFrameMs());
    await waitForScene(page, 'HelloWorld', 60000);
    const titleMs = await page.evaluate(() => performance.now());
    await page.waitForFunction(() => window.shellbright.assetsPending() === 0 &&
                               window.shellbright.largerPending() === 0, null,
                               { timeout: 180000, polling: 100 });
    const allMs = await page.evaluate(() => performance.now());
    return { firstFrameMs, titleShownByMs: titleMs, everyPackageByMs: allMs };
  } finally {
    await context.close();
  }
}

// Frame times over `frames` frames, with `during` running meanwhile.
async function sample(page, during) {
  await page.evaluate(() => window.shellbright.frameTimes(true));
  const start = Date.now();
  if (during) await during();
  while ((await page.evaluate(() => window.shellbright.frameTimes().length)) < frames) {
    if (Date.now() - start > 60000) break;
    await page.waitForTimeout(100);
  }
  return stats(await page.evaluate(() => window.shellbright.frameTimes()));
}

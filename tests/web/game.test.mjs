// The browser build in Debian's chromium, each test in a fresh profile: the
// title as the headless build draws it, the way to the spa with real mouse
// presses, the store across a reload, a run with the network gone, the back
// key, sound and a hidden page, fetch's cap, links and shares behind the
// gate, the whole tour against headless, the letterbox and a second finger.
// Run by scripts/test-web (scripts/test runs it when build/web/ exists).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {
  HeadlessRuns, PLACES, STORE_PAGE, findNode, launchBrowser, newGameContext, openGame, pagePoint, root, scenes, startServer, tap,
  unlockGift, wait, waitForFirstFrame, waitForScene, waitInScene,
} from './support.mjs';

let server;
let browser;
let headless;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
  headless = new HeadlessRuns('shellbright-web-');
});

after(async () => {
  await browser?.close();
  server?.stop();
  headless?.dispose();
});

// Each test has a fresh browser profile: an empty store, as on a first visit.
async function withGame(query, body, contextOptions = {}) {
  const context = await newGameContext(browser, contextOptions);
  try {
    const page = await openGame(context, server.url, query);
    await body(page, context);
    assert.deepEqual(page.errors, [], 'the page threw');
  } finally {
    await context.close();
  }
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
    const diff = await compareCanvas(page, headless.shot('wait 9'));
    assert.equal(diff.sizes, undefined, `picture sizes differ: ${diff.sizes}`);
    // The same code draws both; only the SIMD of the two machines may round apart.
    assert.ok(diff.off / diff.pixels < 0.002, `${diff.off} of ${diff.pixels} pixels differ`);
    assert.ok(diff.mean < 1, `mean difference ${diff.mean}`);
  }, { settings: { storePage: STORE_PAGE } });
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
    const key = await unlockGift(page);
    const unlocked = [key];
    const stored = await page.evaluate(() => window.shellbright.store());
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
    // Once the page has what it plays with: only the game's own requests meet the dead network.
    await page.waitForFunction(() => window.shellbright.assetsPending() === 0, null, { timeout: 30000 });
    await context.setOffline(true);
    // The title's buttons roll in for a while after the scene appears.
    await waitInScene(page, 'HelloWorld', 2);
    await tap(page, ...PLACES.play, { manual: false });
    await waitInScene(page, 'LevelScreen', 6.5);
    await tap(page, ...PLACES.spa, { manual: false });
    await waitForScene(page, 'SpaView');
    const events = await page.evaluate(() => window.shellbright.events());
    assert.ok(events.some((e) => e.ev === 'http'), 'the game asked the network');
    const frames = await page.evaluate(() => window.shellbright.frameTimes());
    assert.ok(frames.length > 100, 'the loop kept drawing');
  }, { settings: { promotionServer: 'http://127.0.0.1:9', probeUrl: 'http://127.0.0.1:9/' } });
});

test('Escape and the browser back button are the back key, and the page stays', async () => {
  await withGame('?seed=1&clock=manual', async (page) => {
    const url = page.url();
    await wait(page, 9);
    for (const press of [() => page.keyboard.press('Escape'),
                         () => page.evaluate(() => history.back())]) {
      await tap(page, ...PLACES.play);
      await wait(page, 7);
      assert.equal((await scenes(page)).at(-1), 'LevelScreen');
      await press();
      // popstate comes in a task of its own.
      await page.waitForTimeout(50);
      await wait(page, 2);
      assert.equal((await scenes(page)).at(-1), 'HelloWorld');
    }
    // Back on the title asks the host to leave; a page cannot close its tab.
    await page.keyboard.press('Escape');
    await wait(page, 0.1);
    const host = (await page.evaluate(() => window.shellbright.events())).filter((e) => e.ev === 'host');
    assert.equal(host.at(-1).method, 'exitByBackKey');
    assert.equal(page.url(), url);
  });
});

// Reads the page without the user gesture that playwright's evaluate grants,
// which would let the page start its sound without a touch.
async function quietReader(page) {
  const cdp = await page.context().newCDPSession(page);
  return async (expression) => {
    const { result, exceptionDetails } = await cdp.send('Runtime.evaluate',
      { expression, returnByValue: true, userGesture: false, awaitPromise: true });
    if (exceptionDetails) throw new Error(exceptionDetails.text);
    return result.value;
  };
}

test('sound waits for a real touch under the browser\'s own autoplay rule', async () => {
  const context = await newGameContext(browser);
  try {
    const page = await context.newPage();
    await page.goto(server.url + '?seed=1');
    const read = await quietReader(page);
    const audio = () => read(`window.shellbright ? window.shellbright.events()
      .filter((e) => e.ev === 'audio' || (e.ev === 'music' && e.op === 'play')) : []`);
    // Until the music has been asked for, on the real clock (the loading screen's seven seconds).
    const until = async (want) => {
      for (let tries = 0; tries < 300; ++tries) {
        const seen = await audio();
        if (want(seen)) return seen;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      throw new Error(`not heard in 30 s: ${JSON.stringify(await audio())}`);
    };
    const seen = await until((s) => s.some((e) => e.ev === 'music'));
    assert.ok(seen.some((e) => e.context === 'suspended'), JSON.stringify(seen));
    assert.ok(!seen.some((e) => e.context === 'running' || e.music === 'playing'),
              `nothing sounds before a touch: ${JSON.stringify(seen)}`);
    // A real press on the sea bed, away from every button.
    const box = await page.locator('#canvas').boundingBox();
    await page.mouse.click(box.x + box.width * 0.13, box.y + box.height * 0.96);
    await until((s) => s.some((e) => e.music === 'playing') && s.some((e) => e.context === 'running'));
  } finally {
    await context.close();
  }
});

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState',
                          { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('sound starts at the first touch; a hidden page rests the game and its sound', async () => {
  await withGame('?seed=1&clock=manual', async (page) => {
    await wait(page, 9);
    const sound = () => page.evaluate(() => window.shellbright.sound());
    let now = await sound();
    assert.equal(now.unlocked, false);
    assert.equal(now.music.playing, false, 'no music before a gesture');
    // The sea bed, away from every button.
    await tap(page, 100, 40);
    await page.waitForFunction(() => window.shellbright.sound().music.playing);
    now = await sound();
    assert.equal(now.unlocked, true);
    assert.equal(now.music.loop, true);
    assert.equal(now.music.volume, 0.5);

    const timeOf = async () => (await page.evaluate(() => window.shellbright.events().at(-1))).t;
    await setHidden(page, true);
    const hiddenAt = await timeOf();
    await wait(page, 5);
    assert.equal((await sound()).music.playing, false);
    await page.waitForFunction(() => window.shellbright.sound().context === 'suspended');
    await setHidden(page, false);
    await page.waitForFunction(() => window.shellbright.sound().music.playing);
    const events = await page.evaluate(() => window.shellbright.events());
    const ops = events.filter((e) => e.ev === 'music' || e.ev === 'effect').map((e) => e.op);
    assert.deepEqual(ops.slice(-4), ['pause', 'pause_all', 'resume', 'resume_all']);
    // No frame ran while the page was hidden.
    assert.equal(await timeOf(), hiddenAt);
  });
});

// A server of another origin on 127.0.0.1 that lets the page read its replies.
function startReplyServer() {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      res.setHeader('Access-Control-Allow-Origin', '*');
      res.setHeader('Cross-Origin-Resource-Policy', 'cross-origin');
      const size = { '/small': 1000, '/big': 3 << 20 }[req.url];
      if (req.url === '/streamed') {
        // No length given: the cap must hold while the body streams in.
        res.writeHead(200, { 'Content-Type': 'application/octet-stream' });
        const chunk = Buffer.alloc(64 << 10, 7);
        for (let i = 0; i < 48; ++i) res.write(chunk);
        res.end();
      } else if (size) {
        res.writeHead(200, { 'Content-Length': size });
        res.end(Buffer.alloc(size, 1));
      } else {
        res.writeHead(404);
        res.end('no');
      }
    });
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

test('HTTP through fetch keeps the size cap and reports what came back', async () => {
  const replies = await startReplyServer();
  try {
    await withGame('?seed=1', async (page) => {
      const base = `http://127.0.0.1:${replies.address().port}`;
      const ask = (url) => page.evaluate((u) => window.shellbright.request(u), url);
      assert.deepEqual(await ask(`${base}/small`), { success: true, status: 200, bytes: 1000 });
      assert.deepEqual(await ask(`${base}/missing`), { success: true, status: 404, bytes: 2 });
      assert.equal((await ask(`${base}/big`)).success, false, 'over the cap by its length');
      assert.equal((await ask(`${base}/streamed`)).success, false, 'over the cap as it streams');
      assert.deepEqual(await ask('ftp://127.0.0.1/file'), { success: false, status: 0, bytes: 0 });
    });
  } finally {
    replies.close();
  }
});

test('with no store page (the built-in defaults) more games is not shown and opens nothing', async () => {
  await withGame('?seed=1&clock=manual', async (page, context) => {
    await wait(page, 9);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    const button = findNode(await page.evaluate(() => window.shellbright.dump()), 'moreGamesButton');
    assert.ok(button, 'the activity selection has the button');
    assert.equal(button.visible, false);
    await tap(page, ...PLACES.moreGames);
    await wait(page, 0.5);
    assert.ok(!(await page.evaluate(() => window.shellbright.dump())).overlay, 'no gate is asked for');
    assert.equal(context.pages().length, 1);
    const urls = (await page.evaluate(() => window.shellbright.events())).filter((e) => e.ev === 'url');
    assert.equal(urls.length, 0);
  });
});

test('a snapshot is shared as a download of its PNG', async () => {
  const context = await newGameContext(browser);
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
    // Written on a worker thread; on the test clock, as headless, within the frame.
    assert.ok(await page.evaluate(() => {
      const file = window.shellbright.events().find((e) => e.ev === 'file');
      return file && Module.FS.analyzePath(file.path).exists;
    }), 'the snapshot is on disk');
    const downloaded = page.waitForEvent('download');
    await tap(page, ...PLACES.share);
    await wait(page, 0.5);
    assert.equal(await page.evaluate(() => window.shellbright.play('gate answer')), '');
    const download = await downloaded;
    assert.match(download.suggestedFilename(), /^screenshot\d+\.png$/);
    const bytes = readFileSync(await download.path());
    assert.deepEqual([...bytes.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10]);
    const host = (await page.evaluate(() => window.shellbright.events())).filter((e) => e.ev === 'host');
    assert.equal(host.at(-1).method, 'Share');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('the whole tour plays in the browser to the state it reaches headless', async () => {
  const tour = readFileSync(path.join(root, 'tests/e2e/tour.script'), 'utf8')
    .split('\n').filter((line) => !/^(shot|dump|globals) /.test(line)).join('\n') + '\nglobals -\n';
  // Standard input's script answers every command: the globals come last.
  const reached = headless.play(tour).toString().trim().split('\n').at(-1);
  await withGame('?seed=1&clock=manual', async (page) => {
    const played = await page.evaluate((script) => window.shellbright.play(script), tour);
    assert.deepEqual(JSON.parse(played), JSON.parse(reached));
    const scenesSeen = new Set(await scenes(page));
    for (const name of ['SpaView', 'MakeupView', 'DressupView', 'ShowView']) {
      assert.ok(scenesSeen.has(name), `the tour reached ${name}`);
    }
  }, { settings: { storePage: STORE_PAGE } });
});

test('the picture keeps its 3:4 shape between black bars, and only there is it touched', async () => {
  for (const viewport of [{ width: 1600, height: 900 }, { width: 600, height: 1200 }]) {
    const context = await newGameContext(browser, { viewport });
    try {
      const page = await openGame(context, server.url, '?seed=1&clock=manual');
      const box = await page.locator('#canvas').boundingBox();
      const scale = Math.min(viewport.width / 768, viewport.height / 1024);
      assert.ok(Math.abs(box.width - 768 * scale) < 1 && Math.abs(box.height - 1024 * scale) < 1,
                `${JSON.stringify(box)} in ${JSON.stringify(viewport)}`);
      assert.ok(Math.abs(box.x - (viewport.width - box.width) / 2) < 1);
      assert.ok(Math.abs(box.y - (viewport.height - box.height) / 2) < 1);
      // A press on a bar is off the picture: the title's play button stays where it is.
      await wait(page, 9);
      const bar = box.x > 1 ? { x: box.x / 2, y: viewport.height / 2 }
                            : { x: viewport.width / 2, y: box.y / 2 };
      await page.mouse.click(bar.x, bar.y);
      await wait(page, 7);
      assert.deepEqual(await scenes(page), ['LoadingScreen', 'HelloWorld']);
    } finally {
      await context.close();
    }
  }
});

test('a second finger is ignored while the first is down', async () => {
  await withGame('?seed=1&clock=manual', async (page) => {
    await wait(page, 9);
    await tap(page, ...PLACES.play);
    await wait(page, 7);
    await tap(page, ...PLACES.spa);
    await wait(page, 10);
    const finger = async (type, id, x, y) => page.evaluate(([t, i, p]) => {
      document.getElementById('canvas').dispatchEvent(new PointerEvent(t, {
        pointerId: i, pointerType: 'touch', isPrimary: i === 1, clientX: p.x, clientY: p.y,
        bubbles: true, cancelable: true,
      }));
      window.shellbright.step(1);
    }, [type, id, await pagePoint(page, x, y)]);
    const tool = async () => findNode(await page.evaluate(() => window.shellbright.dump()),
                                      'useTools[1]').pos;
    // The first finger takes the scrubber from its tray; the tool follows it.
    await finger('pointerdown', 1, 495, 200.8);
    await finger('pointermove', 1, 400, 300);
    const held = await tool();
    // A second finger lands, wanders and lifts: the tool stays with the first.
    await finger('pointerdown', 2, 650, 700);
    await finger('pointermove', 2, 600, 500);
    assert.deepEqual(await tool(), held);
    await finger('pointerup', 2, 600, 500);
    await finger('pointermove', 1, 420, 320);
    const moved = await tool();
    // (The tool's parent is scaled in y.)
    assert.ok(Math.abs(moved[0] - held[0] - 20) < 1 && moved[1] > held[1],
              `the first finger still drives the tool: ${held} -> ${moved}`);
    await finger('pointerup', 1, 420, 320);
  });
});

// Plays the built page in Debian's Chromium as a phone: touch, 390x844 CSS pixels.
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { build } from 'esbuild';
import { drawFrames, pageStarted, play, untilPlayed } from '../scripts/gameClock.mjs';
import { startServer } from '../scripts/startServer.mjs';
import { launchChromium } from '../scripts/launchChromium.mjs';
import { PHONE, testContext } from '../scripts/pageDriver.mjs';
import { untilGameCached } from '../scripts/gameCached.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const artifacts = join(here, 'artifacts');

let server;
let baseUrl;
let browser;

async function openGame(context, path = '') {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  await page.goto(baseUrl + path);
  await pageStarted(page);
  return { page, errors };
}

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  ({ child: server, url: baseUrl } = await startServer(root));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.kill();
});

describe('the page on a phone', () => {
  let context;
  let page;
  let errors;
  before(async () => {
    context = await testContext(browser);
    ({ page, errors } = await openGame(context, '?seed=7'));
  });
  after(() => context?.close());

  test('frames advance on their own', async () => {
    const first = await page.evaluate(() => window.mirelot.exec({ cmd: 'state' }));
    assert.equal(first.ok, true);
    await drawFrames(page, 3);
    const later = await page.evaluate(() => window.mirelot.exec({ cmd: 'state' }));
    assert.ok(later.state.frame > first.state.frame, `frame ${later.state.frame} after ${first.state.frame}`);
    assert.ok(later.state.time > first.state.time);
  });

  test('commands answer through window.mirelot.exec, errors included', async () => {
    const answers = await page.evaluate(() => [
      window.mirelot.exec({ cmd: 'help' }),
      window.mirelot.exec({ cmd: 'get', path: 'GameManager.playerCoin' }),
      window.mirelot.exec({ cmd: 'no-such-command' }),
      window.mirelot.exec({ cmd: 'frames', n: 'many' }),
    ]);
    assert.equal(answers[0].ok, true);
    assert.ok('scene' in answers[0].commands && 'pointer' in answers[0].commands);
    assert.equal(answers[1].ok, true);
    assert.equal(typeof answers[1].value, 'number');
    assert.deepEqual(answers[2], { ok: false, error: "unknown command 'no-such-command'" });
    assert.equal(answers[3].ok, false);
  });

  test('every object of the scene is drawn, and the picture is not blank', async () => {
    const { objects, stats, colours } = await page.evaluate(() => ({
      objects: window.mirelot.exec({ cmd: 'scene' }).objects,
      stats: window.mirelot.stats(),
      colours: window.mirelot.distinctColours(),
    }));
    assert.ok(objects.length > 0, 'the scene has objects');
    assert.equal(stats.objects, objects.length);
    assert.ok(colours >= 2, `${colours} colours in the picture`);
    assert.deepEqual(errors, []);
  });

  test('the game screen is the page in device pixels', async () => {
    const stats = await page.evaluate(() => window.mirelot.stats());
    assert.deepEqual(stats.screen, [390 * 3, 844 * 3]);
  });

  test('touches become pointer commands in device pixels; the stick the game draws takes drags', async () => {
    await page.evaluate(() => (window.mirelot.inputLog.length = 0));
    await page.touchscreen.tap(300, 200);
    await drawFrames(page, 1);
    let log = await page.evaluate(() => window.mirelot.inputLog);
    assert.deepEqual(log[0], { cmd: 'pointer', x: 900, y: 600, down: true });
    assert.equal(log.at(-1).down, false);
    await chooseAvatar(page);

    // the tap started play, and play shows the game's own stick
    const gameStick = page.locator('[data-kind="Joystick"]');
    await untilPlayed(page, 'the game shows its stick', async () => (await gameStick.count()) > 0, 3);
    // the game draws its own stick: the page's steps aside and drags on it reach the game as pointers
    assert.equal(await page.locator('#stick').isVisible(), false);
    await page.evaluate(() => (window.mirelot.inputLog.length = 0));
    const box = await gameStick.boundingBox();
    const cdp = await context.newCDPSession(page);
    const at = (y) => [{ x: box.x + box.width / 2, y, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(box.y + box.height / 2) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(box.y) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await drawFrames(page, 1);
    log = await page.evaluate(() => window.mirelot.inputLog);
    assert.ok(log.length >= 3 && log.every((c) => c.cmd === 'pointer'), JSON.stringify(log));
  });

  test('a screenshot of the running game', async () => {
    const file = join(artifacts, 'phone.png');
    await page.screenshot({ path: file });
    assert.ok(readFileSync(file).length > 5000);
  });
});


// A short session on the ranch, as a player would start one: past the first tap and the
// tutorial, two plots bought, the first corral hatched and fed.
async function playRanch(page) {
  await page.touchscreen.tap(195, 420);
  await untilPlayed(page, 'gameState Playing', () => page.evaluate(() => window.mirelot.exec({ cmd: 'get', path: 'GameManager.gameState' }).value === 'Playing'), 3);
  await chooseAvatar(page);
  return page.evaluate(() => {
    const m = window.mirelot;
    const run = (c) => {
      const a = m.exec(c);
      if (!a.ok) throw new Error(`${c.cmd}: ${a.error}`);
      return a;
    };
    run({ cmd: 'tutorial', op: 'finish' });
    run({ cmd: 'set', path: 'GameManager.playerCoin', value: 100000 });
    run({ cmd: 'walk_to', target: 'Land 20/0' });
    run({ cmd: 'frames', n: 400 });
    run({ cmd: 'walk_to', x: -20, z: 0 });
    run({ cmd: 'frames', n: 500 });
    run({ cmd: 'teleport', x: 0, z: 12 });
    run({ cmd: 'frames', n: 3 });
    run({ cmd: 'teleport', x: 0, z: 0 });
    run({ cmd: 'frames', n: 3 });
    run({ cmd: 'click', widget: 'PlayCanvas/playButtons/hatchEggButton' });
    run({ cmd: 'pointer', x: 400, y: 500, down: true });
    run({ cmd: 'frames', n: 400 });
    run({ cmd: 'pointer', x: 400, y: 500, down: false });
    run({ cmd: 'frames', n: 10 });
    run({ cmd: 'teleport', x: 0, z: -5.5 });
    run({ cmd: 'walk_to', x: 0, z: -3.5, within: 0.3 });
    run({ cmd: 'click', widget: 'PlayCanvas/playButtons/shotButton' });
    run({ cmd: 'frames', n: 240 });
    return { lands: run({ cmd: 'get', path: 'lands' }).value, farm: run({ cmd: 'get', path: 'farms.0/0' }).value };
  });
}

describe('what a player sees and hears', () => {
  let context;
  let page;
  let errors;
  before(async () => {
    context = await testContext(browser, { ...PHONE, viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 });
    ({ page, errors } = await openGame(context, '?seed=3'));
  });
  after(() => context?.close());

  test('the first gesture starts the sound; music follows the "Music" preference', async () => {
    assert.equal((await page.evaluate(() => window.mirelot.audioState())).context, 'locked');
    await page.touchscreen.tap(180, 320);
    const audio = (what, holds) => untilPlayed(page, what, () => page.evaluate(holds), 5);
    await audio('the sound starts', () => window.mirelot.audioState().context === 'running');
    await audio('the music plays', () => window.mirelot.audioState().music);
    await page.evaluate(() => window.mirelot.exec({ cmd: 'prefs', key: 'Music', value: 0 }));
    await audio('the music stops', () => !window.mirelot.audioState().music);
    await page.evaluate(() => window.mirelot.exec({ cmd: 'prefs', key: 'Music', value: 1 }));
    await audio('the music is back', () => window.mirelot.audioState().music);
  });

  test('paying for a plot plays the pop loop at a rising pitch, then the coins land', async () => {
    await page.evaluate(() => {
      window.mirelot.audioLog.length = 0;
      // Past the tutorial, whose guide takes payment only for the plot it points at.
      window.mirelot.exec({ cmd: 'tutorial', op: 'finish' });
      window.mirelot.exec({ cmd: 'set', path: 'GameManager.playerCoin', value: 5000 });
      window.mirelot.exec({ cmd: 'walk_to', target: 'Land 0/-20' });
    });
    await untilPlayed(page, 'the pop loop rises five times', () => page.evaluate(() => window.mirelot.audioLog.filter((e) => e.action === 'pitch').length >= 5), 15);
    const log = await page.evaluate(() => window.mirelot.audioLog);
    const start = log.find((e) => e.channel === 'sfxLoop' && e.action === 'play');
    assert.equal(start?.clip, 'unlock_pop', JSON.stringify(log.slice(0, 5)));
    const pitches = log.filter((e) => e.channel === 'sfxLoop' && e.action === 'pitch').map((e) => e.pitch);
    for (let i = 1; i < pitches.length; i++) assert.ok(pitches[i] >= pitches[i - 1], `pitch fell: ${pitches.join(', ')}`);
    assert.ok(pitches.at(-1) > 1.2, pitches.join(', '));
  });

  test('the camera is the rig\'s: a point projects where the game\'s own screen conversion puts it', async () => {
    const r = await page.evaluate(() => {
      const m = window.mirelot;
      const v = m.exec({ cmd: 'view' });
      const p = m.exec({ cmd: 'get', path: 'player.position' }).value;
      return { v, p, drawn: m.project(p[0], p[1], p[2]), camera: m.camera, css: [innerWidth, innerHeight] };
    });
    assert.equal(r.camera, 'vcam1');
    // the game's projection: the point in camera space (looking along +z), then the screen
    const [qx, qy, qz, qw] = r.v.rotation;
    const d = r.p.map((c, i) => c - r.v.position[i]);
    // the inverse rotation of d: q* d q
    const rot = ([x, y, z, w], v) => {
      const t = [2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])];
      return [v[0] + w * t[0] + (y * t[2] - z * t[1]), v[1] + w * t[1] + (z * t[0] - x * t[2]), v[2] + w * t[2] + (x * t[1] - y * t[0])];
    };
    const local = rot([-qx, -qy, -qz, qw], d);
    const tan = Math.tan((r.v.fieldOfView * Math.PI) / 360);
    const aspect = r.css[0] / r.css[1];
    const expected = [((local[0] / (local[2] * tan * aspect) + 1) / 2) * r.css[0], ((1 - local[1] / (local[2] * tan)) / 2) * r.css[1]];
    assert.ok(Math.hypot(expected[0] - r.drawn[0], expected[1] - r.drawn[1]) < 3, `drawn at ${r.drawn}, the game says ${expected}`);
  });

  test('screenshots: the island, the HUD and a panel', async () => {
    const played = await playRanch(page);
    assert.ok(played.lands.filter((l) => l.status === 'open').length >= 3, JSON.stringify(played.lands.map((l) => l.status)));
    await play(page, 1.2);
    await page.screenshot({ path: join(artifacts, 'island.png') });
    const colours = await page.evaluate(() => window.mirelot.distinctColours(16));
    // A blank or flat debug view has a handful; the count varies with what stands in view (a
    // view of the corral over grass and sea has 15).
    assert.ok(colours >= 12, `${colours} colours on the island`);
    // the HUD close up: counters with their icons, the action button and the stick
    await page.screenshot({ path: join(artifacts, 'hud.png'), clip: { x: 0, y: 0, width: 360, height: 200 } });
    const coin = page.locator('[data-path="PlayCanvas/topLeft/coinImage"]');
    assert.match(await coin.evaluate((e) => getComputedStyle(e).backgroundImage), /svg/);
    const button = page.locator('.widget-button.has-icon').first();
    assert.ok((await button.count()) > 0, 'an action button with its icon');
    // the tool shop's panel
    await page.evaluate(() => {
      window.mirelot.exec({ cmd: 'walk_to', target: 'ToolShop 20/20', timeout: 2400 });
      window.mirelot.exec({ cmd: 'frames', n: 60 });
    });
    const panels = await page.evaluate(() => window.mirelot.exec({ cmd: 'get', path: 'hud.panels' }).value);
    assert.ok(panels.includes('toolShopPanel'), `the walk to the tool shop opens its panel: ${JSON.stringify(panels)}`);
    await play(page, 0.8);
    await page.screenshot({ path: join(artifacts, 'panel.png') });
    assert.ok((await page.locator('.card').count()) > 0, 'the panel has its card');
    assert.deepEqual(errors, []);
  });
});

describe('installable and offline', () => {
  test('a manifest with the app\'s name, icons, standalone portrait display and theme colour', async () => {
    const m = await (await fetch(baseUrl + 'manifest.webmanifest')).json();
    assert.equal(m.name, 'Mirelot');
    assert.equal(m.display, 'standalone');
    assert.equal(m.orientation, 'portrait');
    assert.match(m.theme_color, /^#[0-9a-f]{6}$/i);
    for (const size of ['192x192', '512x512']) {
      const icon = m.icons.find((i) => i.sizes === size);
      assert.ok(icon, size);
      const body = Buffer.from(await (await fetch(baseUrl + icon.src)).arrayBuffer());
      assert.equal(body.subarray(1, 4).toString(), 'PNG');
      assert.equal(body.readUInt32BE(16), Number(size.split('x')[0]));
    }
    assert.ok(m.icons.some((i) => i.purpose === 'maskable'));
  });

  test('after one visit the game starts with its server gone', async () => {
    const own = await startServer(root);
    const context = await testContext(browser);
    try {
      const page = await context.newPage();
      await page.goto(own.url + '?seed=5&render=plain');
      await pageStarted(page);
      await untilGameCached(page);
      own.child.kill();
      await new Promise((ok) => own.child.once('exit', ok));
      assert.equal(await fetch(own.url).then(() => 'up', () => 'down'), 'down');
      await page.reload();
      await pageStarted(page);
      assert.equal(await page.locator('#status.error').count(), 0);
      assert.ok((await page.evaluate(() => window.mirelot.exec({ cmd: 'scene' }))).objects.length > 0);
    } finally {
      own.child.kill();
      await context.close();
    }
  });
});

test('every shape draws, the view follows changes, the HUD places widgets in the game space', async () => {
  const bundle = await build({
    entryPoints: [join(here, 'test/fixtures/gallery.ts')],
    bundle: true,
    format: 'esm',
    write: false,
    logLevel: 'silent',
  });
  const html = readFileSync(join(here, 'index.html'), 'utf8').replace(/<script type="module"[^>]*><\/script>/, '<script type="module" src="gallery.js"></script>');
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.route('**/gallery.html', (r) => r.fulfill({ contentType: 'text/html', body: html }));
    await page.route('**/gallery.js', (r) => r.fulfill({ contentType: 'text/javascript', body: bundle.outputFiles[0].text }));
    await page.goto(baseUrl + 'gallery.html');
    const g = await page.waitForFunction(() => window.gallery, null, { timeout: 120000 }).then((h) => h.jsonValue());
    assert.deepEqual(errors, []);
    assert.equal(g.meshesAfterFirst, 11);
    assert.equal(g.meshesAfterSecond, 10);
    assert.ok(g.colours >= 8, `${g.colours} colours`);
    assert.equal(g.widgets, 3);
    const shot = page.locator('[data-path="PlayCanvas/playButtons/shotButton"]');
    const label = page.locator('[data-path="PlayCanvas/playButtons/shotButton/label"]');
    assert.equal(await label.innerText(), 'Shot');
    assert.equal(await shot.evaluate((e) => getComputedStyle(e).backgroundColor), 'rgb(52, 120, 246)');
    const box = await shot.boundingBox();
    // 1080 game pixels across 390 CSS pixels
    assert.ok(Math.abs(box.x - (780 * 390) / 1080) < 1 && Math.abs(box.width - (240 * 390) / 1080) < 1, JSON.stringify(box));
    await page.screenshot({ path: join(artifacts, 'shapes.png') });

    // the page's stick: a drag from its centre straight up past its rim and a release, then keys
    await page.evaluate(() => (window.gallery.sent.length = 0));
    const stick = await page.locator('#stick').boundingBox();
    const cx = stick.x + stick.width / 2;
    const cy = stick.y + stick.height / 2;
    const cdp = await context.newCDPSession(page);
    const touch = (type, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: cx, y, id: 1 }] });
    await touch('touchStart', cy);
    await touch('touchMove', cy - stick.height);
    await touch('touchEnd');
    await page.keyboard.down('KeyD');
    await page.keyboard.down('KeyW');
    await page.keyboard.up('KeyD');
    await page.keyboard.up('KeyW');
    const sent = await page.evaluate(() => window.gallery.sent);
    assert.ok(sent.every((c) => c.cmd === 'joystick'), 'the stick keeps its touches: ' + JSON.stringify(sent));
    assert.deepEqual(
      sent.map((c) => [c.x, c.y]),
      [[0, 1], [0, 0], [1, 0], [0.707, 0.707], [0, 1], [0, 0]],
    );
  } finally {
    await context.close();
  }
});

test('files and preferences live in localStorage under mirelot: keys and outlive a reload', async () => {
  const context = await testContext(browser);
  try {
    const { page } = await openGame(context, '?render=plain');
    const commands = await page.evaluate(() => window.mirelot.exec({ cmd: 'help' }).commands);
    assert.ok(commands.prefs && commands.save, `the prefs and save commands: ${Object.keys(commands).join(', ')}`);
    const before = await page.evaluate(() => {
      const m = window.mirelot;
      const coin = m.exec({ cmd: 'get', path: 'GameManager.playerCoin' }).value + 321;
      return {
        coin,
        pref: m.exec({ cmd: 'prefs', key: 'webProbe', value: 'kept' }),
        set: m.exec({ cmd: 'set', path: 'GameManager.playerCoin', value: coin }),
        save: m.exec({ cmd: 'save' }),
        keys: Object.keys(localStorage),
        prefsText: localStorage.getItem('mirelot:preferences'),
      };
    });
    assert.equal(before.pref.ok, true, JSON.stringify(before.pref));
    assert.equal(before.save.ok, true, JSON.stringify(before.save));
    assert.ok(before.keys.every((k) => k.startsWith('mirelot:')), before.keys.join(', '));
    assert.ok(before.keys.some((k) => k.startsWith('mirelot:file:')), before.keys.join(', '));
    assert.match(before.prefsText, /webProbe/);

    await page.reload();
    await pageStarted(page, 1);
    const after = await page.evaluate(() => ({
      pref: window.mirelot.exec({ cmd: 'prefs', key: 'webProbe' }),
      coin: window.mirelot.exec({ cmd: 'get', path: 'GameManager.playerCoin' }).value,
    }));
    assert.equal(after.pref.value, 'kept', JSON.stringify(after.pref));
    assert.equal(after.coin, before.coin);
  } finally {
    await context.close();
  }
});

test('a page whose game core does not load shows why', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    await page.route('**/mirelot.wasm', (r) => r.fulfill({ status: 404, body: 'gone' }));
    await page.goto(baseUrl);
    const status = page.locator('#status.error');
    await status.waitFor({ timeout: 120000 });
    assert.match(await status.innerText(), /could not start/);
  } finally {
    await context.close();
  }
});

// The core's time per frame is a benchmark's (scripts/measureVisit.mjs, `make bench-all`), not a test's.
test('what the page costs: bytes over the wire and the time to the first frame', async () => {
  // one device pixel per CSS pixel: headless Chromium draws in software, and the core's share
  // is what is measured here
  const own = await startServer(root, ['--log-requests']);
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 1 });
  try {
    const page = await context.newPage();
    await page.goto(own.url);
    await page.waitForFunction(() => window.mirelot && window.mirelot.firstFrameMs !== null, null, { timeout: 180000 });
    const { firstFrameMs, firstFrameAt } = await page.evaluate(() => ({
      firstFrameMs: window.mirelot.firstFrameMs,
      firstFrameAt: performance.timeOrigin + window.mirelot.firstFrameMs,
    }));
    // the whole first visit: the service worker has kept the game for offline starts
    await untilGameCached(page);
    const files = {};
    for (const name of ['index.html', 'main.js', 'mirelot.mjs', 'mirelot.wasm', 'manifest.webmanifest', 'icon-192.png', 'sw.js']) {
      const body = readFileSync(join(root, name));
      const br = existsSync(join(root, name + '.br')) ? statSync(join(root, name + '.br')).size : null;
      files[name] = { raw: body.length, gzip: gzipSync(body, { level: 9 }).length, br };
    }
    const loaded = own.requests.map((r) => ({ url: r.served, bytes: r.bytes, beforeFirstFrame: r.at <= firstFrameAt }));
    const transferred = loaded.reduce((n, r) => n + r.bytes, 0);
    const beforeFirstFrame = loaded.filter((r) => r.beforeFirstFrame).reduce((n, r) => n + r.bytes, 0);
    const report = { firstFrameMs: Math.round(firstFrameMs), bytesBeforeFirstFrame: beforeFirstFrame, transferredBytes: transferred, loaded, files };
    writeFileSync(join(artifacts, 'metrics.json'), JSON.stringify(report, null, 2) + '\n');
    console.log(`# first frame ${report.firstFrameMs} ms after navigation; ${beforeFirstFrame} bytes over the wire by then, ${transferred} in the whole visit`);
    for (const r of loaded) console.log(`#   ${r.url}: ${r.bytes} bytes${r.beforeFirstFrame ? '' : ' (after the first frame)'}`);
    // the worker keeps the copies the page fetched instead of asking for the game again
    for (const name of ['/main.js', '/mirelot.mjs', '/mirelot.wasm']) {
      assert.equal(loaded.filter((r) => r.url === name).length, 1, `${name} sent once: ${JSON.stringify(loaded.map((r) => r.url))}`);
    }
    // the icon's bytes go once (the tab's icon; the loading screen draws its own): a later look
    // for the installed app's icon is answered "not modified"
    const icons = own.requests.filter((r) => r.served === '/icon-192.png');
    assert.equal(icons.filter((r) => r.status === 200).length, 1, JSON.stringify(icons));
    const wasm = await fetch(own.url + 'mirelot.wasm', { method: 'HEAD' });
    assert.equal(wasm.headers.get('content-type'), 'application/wasm');
    assert.ok(firstFrameMs > 0);
  } finally {
    await context.close();
    own.child.kill();
  }
});

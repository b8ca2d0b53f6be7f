// Plays the built page in Debian's Chromium as a phone: touch, 390x844 CSS pixels.
import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { build } from 'esbuild';
import { chromium } from 'playwright-core';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const artifacts = join(here, 'artifacts');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

let server;
let baseUrl;
let browser;

function startServer() {
  return new Promise((ok, fail) => {
    const child = spawn(process.execPath, [join(here, 'serve.mjs'), '--port', '0', '--root', root], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/https?:\/\/[\d.]+:\d+\//);
      if (m) ok({ child, url: m[0] });
    });
    child.once('exit', (code) => fail(new Error(`serve.mjs exited with ${code}: ${out}`)));
    child.once('error', fail);
  });
}

async function openGame(context, path = '') {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  await page.goto(baseUrl + path);
  await page.waitForFunction(() => window.mirelot && window.mirelot.frames > 2, null, { timeout: 30000 });
  return { page, errors };
}

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  ({ child: server, url: baseUrl } = await startServer());
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: CHROMIUM, args });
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
    context = await browser.newContext(PHONE);
    ({ page, errors } = await openGame(context, '?seed=7'));
  });
  after(() => context?.close());

  test('frames advance on their own', async () => {
    const first = await page.evaluate(() => window.mirelot.exec({ cmd: 'state' }));
    assert.equal(first.ok, true);
    await page.waitForTimeout(400);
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
    await page.waitForTimeout(50);
    let log = await page.evaluate(() => window.mirelot.inputLog);
    assert.deepEqual(log[0], { cmd: 'pointer', x: 900, y: 600, down: true });
    assert.equal(log.at(-1).down, false);

    const gameStick = page.locator('[data-kind="Joystick"]');
    if ((await gameStick.count()) === 0) return;
    // the game draws its own stick: the page's steps aside and drags on it reach the game as pointers
    assert.equal(await page.locator('#stick').isVisible(), false);
    await page.evaluate(() => (window.mirelot.inputLog.length = 0));
    const box = await gameStick.boundingBox();
    const cdp = await context.newCDPSession(page);
    const at = (y) => [{ x: box.x + box.width / 2, y, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(box.y + box.height / 2) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(box.y) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForTimeout(50);
    log = await page.evaluate(() => window.mirelot.inputLog);
    assert.ok(log.length >= 3 && log.every((c) => c.cmd === 'pointer'), JSON.stringify(log));
  });

  test('a screenshot of the running game', async () => {
    const file = join(artifacts, 'phone.png');
    await page.screenshot({ path: file });
    assert.ok(readFileSync(file).length > 5000);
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
    const g = await page.waitForFunction(() => window.gallery, null, { timeout: 20000 }).then((h) => h.jsonValue());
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

test('files and preferences live in localStorage under mirelot: keys and outlive a reload', async (t) => {
  const context = await browser.newContext(PHONE);
  try {
    const { page } = await openGame(context);
    const commands = await page.evaluate(() => window.mirelot.exec({ cmd: 'help' }).commands);
    if (!commands.prefs || !commands.save) {
      t.skip('the game has no prefs/save commands yet');
      return;
    }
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
    await page.waitForFunction(() => window.mirelot && window.mirelot.frames > 0);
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
    await status.waitFor({ timeout: 20000 });
    assert.match(await status.innerText(), /could not start/);
  } finally {
    await context.close();
  }
});

test('what the page costs: bytes over the wire and time to the first frame', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    const wire = new Map();
    cdp.on('Network.responseReceived', (e) => wire.set(e.requestId, { url: e.response.url, bytes: 0 }));
    cdp.on('Network.loadingFinished', (e) => wire.has(e.requestId) && (wire.get(e.requestId).bytes = e.encodedDataLength));
    await page.goto(baseUrl);
    await page.waitForFunction(() => window.mirelot && window.mirelot.firstFrameMs !== null, null, { timeout: 30000 });
    const firstFrameMs = await page.evaluate(() => window.mirelot.firstFrameMs);
    const files = {};
    for (const name of ['index.html', 'main.js', 'mirelot.mjs', 'mirelot.wasm']) {
      const body = readFileSync(join(root, name));
      files[name] = { raw: body.length, gzip: gzipSync(body, { level: 9 }).length };
    }
    const transferred = [...wire.values()].reduce((n, r) => n + r.bytes, 0);
    const report = { firstFrameMs: Math.round(firstFrameMs), transferredBytes: transferred, files };
    writeFileSync(join(artifacts, 'metrics.json'), JSON.stringify(report, null, 2) + '\n');
    console.log(`# first frame ${report.firstFrameMs} ms after navigation; ${transferred} bytes over the wire`);
    for (const [n, f] of Object.entries(files)) console.log(`#   ${n}: ${f.raw} bytes, ${f.gzip} gzip`);
    const wasm = await fetch(baseUrl + 'mirelot.wasm', { method: 'HEAD' });
    assert.equal(wasm.headers.get('content-type'), 'application/wasm');
    assert.ok(firstFrameMs > 0);
    assert.ok(wire.size >= 4);
  } finally {
    await context.close();
  }
});

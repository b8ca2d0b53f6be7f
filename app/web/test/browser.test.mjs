// Plays the built page in Debian's Chromium as a phone: touch, 390x844 CSS pixels.
import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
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

  test('a tap becomes pointer commands in device pixels; the stick becomes joystick commands', async () => {
    await page.evaluate(() => (window.mirelot.inputLog.length = 0));
    await page.touchscreen.tap(300, 200);
    const stick = await page.locator('#stick').boundingBox();
    const cx = stick.x + stick.width / 2;
    const cy = stick.y + stick.height / 2;
    // pointer events from a touch that drags the stick straight up to its rim
    const cdp = await context.newCDPSession(page);
    const touch = (type, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: cx, y, id: 1 }] });
    await touch('touchStart', cy);
    await touch('touchMove', cy - stick.height);
    await touch('touchEnd');
    await page.waitForTimeout(50);
    const log = await page.evaluate(() => window.mirelot.inputLog);
    const pointers = log.filter((c) => c.cmd === 'pointer');
    assert.deepEqual(pointers[0], { cmd: 'pointer', x: 900, y: 600, down: true });
    assert.equal(pointers.at(-1).down, false);
    const sticks = log.filter((c) => c.cmd === 'joystick');
    assert.ok(sticks.some((c) => c.x === 0 && c.y === 1), JSON.stringify(sticks));
    assert.deepEqual(sticks.at(-1), { cmd: 'joystick', x: 0, y: 0 });
    assert.ok(!pointers.some((c) => Math.abs(c.x - cx * 3) < 2 && Math.abs(c.y - cy * 3) < 2), 'the stick keeps its touches');
  });

  test('keys move the stick and letting go stops it', async () => {
    await page.evaluate(() => (window.mirelot.inputLog.length = 0));
    await page.keyboard.down('KeyD');
    await page.keyboard.down('KeyW');
    await page.keyboard.up('KeyD');
    await page.keyboard.up('KeyW');
    const sticks = (await page.evaluate(() => window.mirelot.inputLog)).filter((c) => c.cmd === 'joystick');
    assert.deepEqual(
      sticks.map((c) => [c.x, c.y]),
      [[1, 0], [0.707, 0.707], [0, 1], [0, 0]],
    );
  });

  test('a screenshot of the running game', async () => {
    const file = join(artifacts, 'phone.png');
    await page.screenshot({ path: file });
    assert.ok(readFileSync(file).length > 5000);
  });
});

test('files and preferences live in localStorage under mirelot: keys', async () => {
  const context = await browser.newContext(PHONE);
  try {
    const { page } = await openGame(context);
    // The wasm side writes through the same storage the game uses; read it back after a reload.
    const keys = await page.evaluate(() => {
      window.mirelot.exec({ cmd: 'pause' });
      window.mirelot.exec({ cmd: 'resume' });
      return Object.keys(localStorage);
    });
    assert.ok(keys.every((k) => k.startsWith('mirelot:')), keys.join(', '));
    await page.evaluate(() => localStorage.setItem('mirelot:file:probe.txt', 'kept'));
    await page.reload();
    await page.waitForFunction(() => window.mirelot && window.mirelot.frames > 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('mirelot:file:probe.txt')), 'kept');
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
    assert.ok(firstFrameMs > 0);
    assert.ok(wire.size >= 4);
  } finally {
    await context.close();
  }
});

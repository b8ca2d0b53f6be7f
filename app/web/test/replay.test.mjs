// A play session in the page recorded and replayed: touch play, a reload, a rewarded video watched
// and the service host answering, sent with "Send a report" from the settings panel; the native
// build replays the downloaded recording to the page's digest at every checkpoint, and the page
// plays it back itself. Beside it the busy-ranch bench, natively and as wasm, ends in one state.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { drawFrames, pageStarted, play, untilPlayed } from '../scripts/gameClock.mjs';
import { startServer } from '../scripts/startServer.mjs';
import { chooseAvatar, touchWidget, widgetBox } from '../scripts/avatarChoice.mjs';
import { CHROMIUM_ARGS, OUTER, PHONE, driver } from '../scripts/pageDriver.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const repo = resolve(here, '../..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(repo, 'build/web'));
const artifacts = join(here, 'artifacts');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const NATIVE = join(repo, 'build/native/bin/mirelot');
const WASM_BENCH = join(repo, 'build/wasm/bin/mirelot_ranch_bench.js');

let server;
let baseUrl;
let browser;
let context;
let page;
let game;
let cdp;
let report; // the downloaded recording, gzip
let reportText;

async function adConfig(change) {
  const r = await fetch(new URL('services/ads/config', baseUrl), { method: 'PUT', headers: { 'content-type': 'application/json' }, body: JSON.stringify(change) });
  assert.equal(r.status, 200, await r.text());
}
const until = (what, probe, seconds = 30) => untilPlayed(page, what, probe, seconds, { pollMs: 50 });

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  ({ child: server, url: baseUrl } = await startServer(root));
  await adConfig({ reset: true, rewardedSeconds: 3, closableAfterSeconds: 1 });
  const args = [...CHROMIUM_ARGS];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: CHROMIUM, args });
  context = await browser.newContext({ ...PHONE, acceptDownloads: true });
  page = await context.newPage();
  game = driver(page);
});

after(async () => {
  await context?.close();
  await browser?.close();
  server?.kill();
});

describe('replays of a page session', { concurrency: false }, () => {
  test('a session played by touch, reloaded, with a video watched, is sent as a report', async () => {
    await page.goto(baseUrl + '?seed=11&render=plain');
    await pageStarted(page);
    await page.touchscreen.tap(195, 420);
    await chooseAvatar(page);
    await play(page, 5);
    // The player leaves and comes back: the next visit starts from what the first one saved.
    await page.reload();
    await pageStarted(page);
    await page.evaluate(() => (window.mirelot.speed = 8));
    await page.touchscreen.tap(195, 420);
    cdp = await page.context().newCDPSession(page);
    // A walk on the stick: a finger held up and to the side of it for a while.
    const stick = await until('the stick', () => widgetBox(page, 'PlayCanvas/joystick'));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: stick.cx, y: stick.cy, id: 3 }] });
    await drawFrames(page, 2);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: stick.cx + 30, y: stick.cy - 50, id: 3 }] });
    await play(page, 3);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await play(page, 20);
    await until('a rewarded video to load', async () => (await game.get('ads.video.rewardedLoaded')) || (await game.get('ads.primary.rewardedLoaded')));
    await game.exec({ cmd: 'ads', op: 'show', placement: 'Test' });
    await until('the video to end', async () => (await game.get('ads.player.phase')) === 'ended', 20);
    const close = await widgetBox(page, 'AdCanvas/fullscreenAd/closeButton');
    assert.ok(close, 'the close button at the video\'s end');
    await page.touchscreen.tap(close.cx, close.cy);
    await until('the card to go', async () => !(await game.get('ads.player.showing')));
    assert.equal((await game.get('ads.requests.0')).result, 'Rewarded');
    await play(page, 60);
    await page.evaluate(() => (window.mirelot.speed = 1));
    await touchWidget(page, 'PlayCanvas/settingButton', cdp);
    await until('the settings panel', () => game.get('settings.panelOpen'));
    const download = page.waitForEvent('download', OUTER);
    await touchWidget(page, 'PlayCanvas/settingPanel/reportButton', cdp);
    const file = await download;
    assert.equal(file.suggestedFilename(), 'mirelot-report.jsonl.gz');
    report = readFileSync(await file.path());
    await page.screenshot({ path: join(artifacts, 'replay-settings-report.png') });
    assert.equal(await game.get('settings.reportsOffered'), 1);
    reportText = gunzipSync(report).toString('utf8');
    const header = JSON.parse(reportText.slice(0, reportText.indexOf('\n')));
    assert.equal(header.shell, 'web');
    assert.ok(header.files['SaveData.dat'], 'the second visit starts from the first one\'s save');
    assert.ok(/"net":\d+/.test(reportText), 'the service host\'s answers are in it');
    assert.ok(/"cmd":"pointer"/.test(reportText), 'the touches are in it');
    const checkpoints = reportText.split('\n').filter((l) => l.startsWith('{"d"') && l.includes('"k"'));
    assert.ok(checkpoints.length >= 1, 'a checkpoint or more was passed');
  });

  test('the native build replays it to the page\'s digest at every checkpoint', () => {
    assert.ok(report, 'the report of the first test');
    const path = join(artifacts, 'replay-report.jsonl.gz');
    writeFileSync(path, report);
    const run = spawnSync(NATIVE, ['replay', path], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stdout + run.stderr);
    assert.match(run.stdout, /the replay matches the recording/);
    assert.doesNotMatch(run.stdout, /differs|went another way/);
    const speed = run.stdout.match(/replayed (\d+) frames \(([\d.]+) game minutes\) .* (\d+) game seconds per wall second/);
    assert.ok(speed, run.stdout);
    console.log(`  ${report.length} bytes (gzip) of recording for ${speed[1]} frames, ${speed[2]} game minutes; native replay ${speed[3]} game s per wall s`);
  });

  test('the page plays the recording back, to the same digests', async () => {
    assert.ok(report, 'the report of the first test');
    const started = await page.evaluate(async (bytes) => window.mirelot.playRecording(new Uint8Array(bytes).buffer, 8), [...report]);
    assert.equal(started.ok, true, JSON.stringify(started));
    // The page's touches do not reach a recording while it plays.
    const refused = await page.evaluate(() => window.mirelot.exec({ cmd: 'joystick', x: 1, y: 0 }));
    assert.equal(refused.ok, false);
    await page.waitForFunction(() => window.mirelot.replayState().frame > 300, null, OUTER);
    await page.screenshot({ path: join(artifacts, 'replay-playing-back.png') });
    await page.waitForFunction(() => !window.mirelot.replayState().playing, null, { ...OUTER, polling: 200 });
    const state = await page.evaluate(() => window.mirelot.replayState());
    assert.deepEqual(state.problems, []);
    assert.ok(state.checks.length >= 1);
    for (const c of state.checks) assert.equal(c.replayed, c.recorded, `frame ${c.frame}`);
  });

  test('the busy-ranch bench ends in the same state natively and as wasm', () => {
    assert.ok(existsSync(WASM_BENCH), `${WASM_BENCH} is missing (make web builds it)`);
    const digest = (out) => out.match(/state digest: ([0-9a-f]{16})/)?.[1];
    const native = digest(execFileSync(NATIVE, ['bench', '--frames', '600'], { encoding: 'utf8' }));
    const wasm = digest(execFileSync(process.execPath, ['--no-liftoff', WASM_BENCH, '--frames', '600'], { encoding: 'utf8' }));
    assert.ok(native && wasm);
    assert.equal(wasm, native);
  });
});

// The page's frame on a phone (390x844, shadows on): every shader program the game shows is
// linked before the start card, so play never waits for one; and the HUD, built from the core's
// changes only, holds the same widget tree as the full `ui` dump. One page load; every wait
// counts the page's frames or the game's seconds.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../scripts/launchChromium.mjs';
import { startServer } from '../scripts/startServer.mjs';
import { drawFrames, pageStarted, play } from '../scripts/gameClock.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';
import { driver, OUTER, PHONE } from '../scripts/pageDriver.mjs';
import { ANSWERS } from '../scripts/phone.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const artifacts = join(here, 'artifacts');

let server;
let browser;
let page;
let game;
let atStartCard;
const errors = [];
// Steps of play after the start card that linked a program, and the trees that disagreed.
const linked = [];
const parted = [];

// The HUD's kept tree against the core's full dump, read between two frames.
async function hudAgrees(step) {
  const [kept, full] = await page.evaluate(() => [window.mirelot.hudTree(), window.mirelot.exec({ cmd: 'ui' })]);
  try {
    assert.deepEqual(kept.root, full.root);
    assert.deepEqual(kept.screen, full.screen);
  } catch {
    parted.push(step);
  }
}

// The panels the game opens by itself over play, answered as a player would.
async function answerPanels() {
  for (let t = 0; t < 10; t++) {
    const open = (await game.get('hud.panels')).filter((p) => p in ANSWERS);
    if (!open.length) return;
    for (const p of open) for (const b of ANSWERS[p]) if ((await tryExec({ cmd: 'click', widget: `PlayCanvas/${p}/${b}` })).ok) break;
    await play(page, 0.5);
  }
}

// A step of play, then a few drawn frames; notes a program linked or a tree apart.
async function step(name, act, seconds = 1) {
  await act();
  await play(page, seconds);
  await answerPanels();
  await drawFrames(page, 3);
  const now = await page.evaluate(() => window.mirelot.programs());
  if (now !== atStartCard) linked.push(`${name} (${now - atStartCard} new)`);
  atStartCard = now;
  await hudAgrees(name);
}

const tryExec = (command) => page.evaluate((c) => window.mirelot.exec(c), command);

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  server = await startServer(root);
  browser = await launchChromium();
  // one CSS pixel a device pixel: the programs are the same at any density, the drawing cheaper
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 1 });
  page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url + '?seed=7');
  game = driver(page);
  await pageStarted(page);
  await drawFrames(page, 3);
  atStartCard = await page.evaluate(() => window.mirelot.programs());
  await page.screenshot({ path: join(artifacts, 'frame-start-card.png') });
});

after(async () => {
  await browser?.close();
  server?.child.kill();
});

describe('the page frame', () => {
  test('no program is linked in play after the start card, and the HUD follows the core', OUTER, async () => {
    assert.ok(atStartCard > 10, `the programs were linked behind the loading screen (${atStartCard})`);
    await step('the start', async () => {
      await game.exec({ cmd: 'tap' });
      await game.exec({ cmd: 'frames', n: 3 });
      await chooseAvatar(page);
      await game.exec({ cmd: 'tutorial', op: 'finish' });
    });
    await step('plots opened', async () => {
      for (const id of ['20/-20', '0/20', '0/40', '20/20', '-20/0', '0/-20', '20/0', '-20/20', '40/0']) await tryExec({ cmd: 'open_plot', id });
    }, 3);
    await step('a gift slime', () => game.exec({ cmd: 'gift' }));
    // selling at the market: coins tick, pieces fly; the HUD sends small changes meanwhile
    let bytes = [];
    const coins = await game.get('GameManager.playerCoin');
    await step('selling', async () => {
      for (let k = 0; k < 3; k++) await game.exec({ cmd: 'set', path: `GameManager.plortCount.${k}`, value: 40 });
      await game.exec({ cmd: 'teleport', x: 19.3, z: -19.3 });
      const f0 = await page.evaluate(() => window.mirelot.frames);
      await play(page, 4);
      bytes = await page.evaluate((f) => window.mirelot.uiBytes.slice(-(window.mirelot.frames - f)), f0);
    });
    await page.screenshot({ path: join(artifacts, 'frame-selling.png') });
    assert.ok((await game.get('player')).position[1] > 0, 'the player stands on the market plot');
    assert.ok((await game.get('GameManager.playerCoin')) > coins, 'the market bought the plorts');
    const full = (await page.evaluate(() => JSON.stringify(window.mirelot.exec({ cmd: 'ui' })))).length;
    const mean = bytes.reduce((n, b) => n + b, 0) / Math.max(bytes.length, 1);
    assert.ok(bytes.length > 0 && mean * 4 < full, `while selling the HUD takes ${mean.toFixed(0)} bytes a frame against the dump's ${full}`);
    await step('the shop', async () => {
      await tryExec({ cmd: 'set', path: 'GameManager.playerCoin', value: 5000 });
      await tryExec({ cmd: 'click', widget: 'PlayCanvas/shopButton' });
    }, 2);
    await page.screenshot({ path: join(artifacts, 'frame-shop.png') });
    await step('the shop closed', () => tryExec({ cmd: 'key', code: 27, down: true }));
    await step('walking', async () => {
      await game.exec({ cmd: 'teleport', x: 0, z: -8 });
      await game.exec({ cmd: 'joystick', x: 1, y: 0.3 });
    }, 3);
    await step('walking on', () => game.exec({ cmd: 'joystick', x: -0.4, y: -1 }), 3);
    await game.exec({ cmd: 'joystick', x: 0, y: 0 });
    assert.deepEqual(linked, [], 'programs linked in play');
    assert.deepEqual(parted, [], 'steps where the HUD and the dump parted');
    assert.deepEqual(errors, []);
  });
});

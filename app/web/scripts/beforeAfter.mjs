// Redraws the "after" half of each picture in docs/before-after from the current build, keeping
// the "before" half as it was taken: `node scripts/beforeAfter.mjs [name ...]` (after `make web`).
// Each moment is set up through `window.mirelot.exec`, as the pictures are about the look, not the
// touches (the touch-only first game is test/play.test.mjs).
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './launchChromium.mjs';
import { startServer } from './startServer.mjs';
import { pageStarted } from './gameClock.mjs';
import { chooseAvatar } from './avatarChoice.mjs';
import { driver } from './pageDriver.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const pictures = join(here, '../../docs/before-after');

const phone = (width, height, scale) => ({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
const SIZES = {
  phone: phone(390, 844, 3),
  small: phone(360, 640, 2),
  desktop: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: true },
};

// A game past its first tap, its avatar chosen and its guide ended, standing at the first corral.
async function playing(page, d) {
  await page.touchscreen.tap(page.viewportSize().width / 2, page.viewportSize().height / 2);
  await d.until('GameManager.gameState', 'Playing', 300);
  await chooseAvatar(page);
  await d.exec({ cmd: 'tutorial', op: 'finish' });
}
// Out of the corral and back, so its buttons show for the state it is in.
async function intoCorral(d, x = 0, z = 0) {
  await d.exec({ cmd: 'teleport', x: 6.5, z: 0 });
  await d.exec({ cmd: 'frames', n: 3 });
  await d.exec({ cmd: 'teleport', x, z });
  await d.exec({ cmd: 'frames', n: 3 });
}
async function holdToHatch(d, seconds) {
  await intoCorral(d);
  await d.exec({ cmd: 'click', widget: 'PlayCanvas/playButtons/hatchEggButton' });
  await d.exec({ cmd: 'pointer', x: 540, y: 500, down: true });
  await d.exec({ cmd: 'seconds', s: seconds });
}
async function hatched(d) {
  await holdToHatch(d, 0.1);
  await d.until('farms.0/0.farmStateName', 'OneSlime', 1200);
  await d.exec({ cmd: 'pointer', x: 540, y: 500, down: false });
}
// Feed tapped from the middle of the south fence, facing the hatched slime.
async function feeding(page, d) {
  await playing(page, d);
  await hatched(d);
  await d.exec({ cmd: 'seconds', s: 1 });
  await d.exec({ cmd: 'teleport', x: -0.3, z: -5.5 });
  await d.exec({ cmd: 'walk_to', x: -0.3, z: -4, within: 0.3 });
  await d.exec({ cmd: 'click', widget: 'PlayCanvas/playButtons/shotButton' });
}

// Each picture: the page size, and what brings the moment about once the page has started.
const MOMENTS = {
  '3-tap-to-play': { size: 'phone', set: async () => {} },
  '3-small-phone-tap-to-play': { size: 'small', set: async () => {} },
  '3-small-phone-hold-to-hatch': {
    size: 'small',
    set: async (page, d) => {
      await playing(page, d);
      await intoCorral(d);
      await d.exec({ cmd: 'click', widget: 'PlayCanvas/playButtons/hatchEggButton' });
      await d.exec({ cmd: 'seconds', s: 0.5 });
    },
  },
  '3-desktop': { size: 'desktop', set: async (page, d) => playing(page, d) },
  '3-labels-under-hud': {
    size: 'phone',
    set: async (page, d) => {
      await playing(page, d);
      await intoCorral(d, 0, 0.2);
      await d.exec({ cmd: 'seconds', s: 1 });
    },
  },
  '4-walking-south': {
    size: 'phone',
    set: async (page, d) => {
      await playing(page, d);
      await d.exec({ cmd: 'joystick', x: 0, y: -1 });
      await d.exec({ cmd: 'seconds', s: 1.5 });
    },
  },
  '2-holding-to-hatch': {
    size: 'phone',
    set: async (page, d) => {
      await playing(page, d);
      await holdToHatch(d, 1);
    },
  },
  '2-hatched': {
    size: 'phone',
    set: async (page, d) => {
      await playing(page, d);
      await hatched(d);
      await d.exec({ cmd: 'seconds', s: 0.5 });
    },
  },
  '1-feeding': {
    size: 'phone',
    set: async (page, d) => {
      await feeding(page, d);
      await d.exec({ cmd: 'seconds', s: 2 });
    },
  },
  '7-slime-and-player': {
    size: 'phone',
    set: async (page, d) => {
      // fed until the big slime bursts: small slimes and the gift slime by the fence
      await feeding(page, d);
      await d.until('farms.0/0.farmStateName', 'FourSlimes', 1800);
      await d.exec({ cmd: 'seconds', s: 0.5 });
    },
  },
  '8-plot-outlines': {
    size: 'phone',
    set: async (page, d) => {
      await playing(page, d);
      await d.exec({ cmd: 'walk_to', x: 6, z: 7 });
      await d.exec({ cmd: 'seconds', s: 1 });
    },
  },
  '7-market-stall': {
    size: 'phone',
    set: async (page, d) => {
      await playing(page, d);
      await d.exec({ cmd: 'set', path: 'GameManager.playerCoin', value: 80 });
      await d.exec({ cmd: 'walk_to', x: 19, z: 0, timeout: 1800 });
      await d.until('lands.' + (await landIndex(d, '20/0')) + '.status', 'open', 1200);
      await d.exec({ cmd: 'set', path: 'GameManager.plortCount.0', value: 8 });
      await d.exec({ cmd: 'walk_to', x: 22, z: -0.5, within: 0.5, timeout: 1800 });
      await d.exec({ cmd: 'seconds', s: 1 });
    },
  },
  '5-tool-shop-panel': {
    size: 'phone',
    set: async (page, d) => {
      await playing(page, d);
      await d.exec({ cmd: 'set', path: 'GameManager.playerCoin', value: 5000 });
      for (const id of ['20/0', '20/20']) {
        const i = await landIndex(d, id);
        const l = await d.get(`lands.${i}`);
        await d.exec({ cmd: 'walk_to', x: l.x, z: l.z - 10.4, timeout: 1800 });
        await d.until(`lands.${i}.status`, 'open', 1800);
      }
      // up to the door and on through it until the panel shows
      await d.exec({ cmd: 'walk_to', x: 20, z: 14, timeout: 1800 });
      await d.exec({ cmd: 'joystick', x: 0, y: 1 });
      for (let f = 0; f < 300 && !(await d.get('hud.panels')).includes('toolShopPanel'); f += 5) await d.exec({ cmd: 'frames', n: 5 });
      await d.exec({ cmd: 'joystick', x: 0, y: 0 });
      await d.exec({ cmd: 'seconds', s: 1 });
    },
  },
};

async function landIndex(d, id) {
  return (await d.get('lands')).findIndex((l) => l.id === id);
}

// The old picture with the new "after" drawn over its right half (the label strip kept).
async function compose(browser, name, shot) {
  const file = join(pictures, `${name}.png`);
  const old = readFileSync(file);
  const w = old.readUInt32BE(16);
  const h = old.readUInt32BE(20);
  const half = (w - 12) / 2;
  const page = await browser.newPage({ viewport: { width: w, height: h }, deviceScaleFactor: 1 });
  const src = (b) => `data:image/png;base64,${b.toString('base64')}`;
  await page.setContent(`<body style="margin:0;background:#222">
    <img src="${src(old)}" style="position:absolute;left:0;top:0;width:${w}px;height:${h}px">
    <div style="position:absolute;left:${half + 12}px;top:24px;width:${half}px;height:${h - 28}px;background:#222">
      <img src="${src(shot)}" style="width:100%;height:100%;object-fit:cover"></div></body>`);
  await page.waitForFunction(() => [...document.images].every((i) => i.complete));
  writeFileSync(file, await page.screenshot());
  await page.close();
}

const only = process.argv.slice(2);
const { child: server, url } = await startServer(root);
const browser = await launchChromium();
try {
  for (const [name, m] of Object.entries(MOMENTS)) {
    if (only.length && !only.includes(name)) continue;
    const context = await browser.newContext(SIZES[m.size]);
    const page = await context.newPage();
    await page.goto(url + '?seed=7');
    await pageStarted(page);
    const d = driver(page);
    await m.set(page, d);
    await d.drawn(5);
    const shot = await page.screenshot({ scale: 'css' });
    await compose(browser, name, shot);
    console.log(`${name}: redrawn`);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}

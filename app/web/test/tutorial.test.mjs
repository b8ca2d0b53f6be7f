// A newcomer at 390×844 follows the tutorial's arrow with the thumbs alone: the stick walks the
// player toward whatever the arrow points at (read from the game as a player reads the screen),
// and the arrow is photographed at each step it leads through.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { drawFrames, pageStarted, untilPlayed } from '../scripts/gameClock.mjs';
import { startServer } from '../scripts/startServer.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const artifacts = join(here, 'artifacts');
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const STICK = 1;

let server;
let browser;
let baseUrl;

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  ({ child: server, url: baseUrl } = await startServer(root));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
});
after(async () => {
  await browser?.close();
  server?.kill();
});

describe('the tutorial arrow leads a newcomer', { concurrency: false }, () => {
  let context;
  let page;
  let cdp;
  let stick;
  const get = async (path) => {
    const a = await page.evaluate((p) => window.mirelot.exec({ cmd: 'get', path: p }), path);
    assert.equal(a.ok, true, `${path}: ${JSON.stringify(a)}`);
    return a.value;
  };
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const shot = (name) => page.screenshot({ path: join(artifacts, `tutorial-${name}.png`) });
  // The stick's box in CSS pixels, from the game's own widget rectangle.
  const stickBox = async () => {
    const [ui, screen] = await Promise.all([
      page.evaluate(() => window.mirelot.exec({ cmd: 'ui', widget: 'PlayCanvas/joystick' })),
      page.locator('#screen').boundingBox(),
    ]);
    const [x, y, w, h] = ui.widget.rect;
    const sx = screen.width / ui.screen[0];
    const sy = screen.height / ui.screen[1];
    return { cx: screen.x + (x + w / 2) * sx, cy: screen.y + (y + h / 2) * sy, r: (w * sx) / 2 };
  };
  // Holds the thumb on the stick and pushes it toward the arrow's target until `done` holds,
  // counted in game seconds.
  const followArrow = async (what, done, seconds) => {
    stick = await stickBox();
    await touch('touchStart', [{ id: STICK, x: stick.cx, y: stick.cy }]);
    try {
      await untilPlayed(page, what, async () => {
        if (await done()) return true;
        const [guide, p] = await Promise.all([get('TutorialGuide'), get('player.position')]);
        const t = guide?.targetPosition;
        if (!t) return false;
        const dx = t[0] - p[0];
        const dz = t[2] - p[2];
        const d = Math.max(0.01, Math.hypot(dx, dz));
        await touch('touchMove', [{ id: STICK, x: stick.cx + (dx / d) * stick.r, y: stick.cy - (dz / d) * stick.r }]);
        await drawFrames(page, 2);
        return false;
      }, seconds, { pollMs: 0 });
    } finally {
      await touch('touchEnd', [{ id: STICK, x: stick.cx, y: stick.cy }]);
    }
  };
  const step = async () => (await get('TutorialGuide'))?.step;

  before(async () => {
    context = await browser.newContext(PHONE);
    page = await context.newPage();
    await page.goto(`${baseUrl}?seed=5`);
    await pageStarted(page);
    cdp = await context.newCDPSession(page);
  });
  after(() => context?.close());

  test('a new game starts with the arrow pointing at the shop plot', async () => {
    await page.touchscreen.tap(195, 420);
    await untilPlayed(page, 'play starts', async () => (await get('GameManager.gameState')) === 'Playing', 3);
    const guide = await get('TutorialGuide');
    assert.equal(guide.step, 'OpenShop');
    assert.equal(guide.target, 'Land 20/0');
    const arrow = (await page.evaluate(() => window.mirelot.exec({ cmd: 'scene' }))).objects.find((o) => o.name === 'rotateObj');
    assert.ok(arrow, 'the arrow is drawn');
    await shot('1-open-shop');
  });

  test('walking where it points pays for the shop plot, and it turns to the first corral', async () => {
    // The plot's edge takes the payment; the arrow then hovers over the corral.
    await followArrow('the shop plot opens', async () => (await step()) !== 'OpenShop', 40);
    assert.equal(await step(), 'FirstHatch');
    assert.equal((await get('TutorialGuide')).target, 'Farm 0/0');
    await followArrow('back at the first corral', async () => {
      const p = await get('player.position');
      return Math.hypot(p[0], p[2]) < 4;
    }, 30);
    await untilPlayed(page, 'the arrow hovers over the corral', async () => {
      const a = (await get('TutorialGuide')).arrowPosition;
      return Math.hypot(a[0], a[2]) < 0.01 && Math.abs(a[1] - 2) < 0.01;
    }, 2);
    await shot('2-first-hatch');
  });

  test('a game saved at a selling step points at the shop marker after a reload', async () => {
    await page.evaluate(() => {
      window.mirelot.exec({ cmd: 'set', path: 'GameManager.tutorialState', value: 2 });
      window.mirelot.exec({ cmd: 'save' });
    });
    await page.reload();
    await pageStarted(page);
    cdp = await context.newCDPSession(page);
    await page.touchscreen.tap(195, 420);
    await untilPlayed(page, 'play starts', async () => (await get('GameManager.gameState')) === 'Playing', 3);
    const guide = await get('TutorialGuide');
    assert.equal(guide.step, 'Shop0');
    assert.ok(guide.marker, 'a fresh marker stands on the shop');
    await followArrow('the shop marker is reached', async () => (await step()) !== 'Shop0', 40);
    await shot('3-open-land');
    assert.equal(await step(), 'OpenLand');
    assert.equal((await get('TutorialGuide')).target, 'Land 0/20');
  });
});

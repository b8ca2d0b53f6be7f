// Plays the built page as a phone player does, with touches only: start, steer the on-screen
// stick, pay for a plot, hatch, feed, vacuum, sell, and find the ranch kept after a reload.
// `window.mirelot.exec` only reads state (positions, prices, coins) and checks the results.
import { mkdirSync, readdirSync, rmSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { drawFrames, pageStarted, play, untilPlayed } from '../scripts/gameClock.mjs';
import { startServer } from '../scripts/startServer.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const artifacts = join(here, 'artifacts');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const STICK = 1; // the left thumb's finger id
const THUMB = 2; // the right thumb's
const TRACE = !!process.env.MIRELOT_PLAY_TRACE; // logs where each walk ended

let server;
let baseUrl;
let browser;

// The phone: a page, its touch screen (CDP, so several fingers can be down) and read-only probes.
class Phone {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.fingers = new Map(); // id -> {x, y} in CSS pixels
    this.shot = 0;
  }

  exec(command) {
    return this.page.evaluate((c) => window.mirelot.exec(c), command);
  }
  async get(path) {
    const a = await this.exec({ cmd: 'get', path });
    assert.equal(a.ok, true, `${path}: ${JSON.stringify(a)}`);
    return a.value;
  }
  frames(n) {
    return drawFrames(this.page, n);
  }
  async screenshot(name) {
    this.shot++;
    await this.page.screenshot({ path: join(artifacts, `play-${String(this.shot).padStart(2, '0')}-${name}.png`) });
  }

  // --- touches ---
  points() {
    return [...this.fingers].map(([id, p]) => ({ id, x: p.x, y: p.y }));
  }
  async down(id, x, y) {
    this.fingers.set(id, { x, y });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  // On a loaded machine the browser now and then drops its emulated touches (the renderer did not
  // answer a touch in time); the thumbs then touch again where they were before moving on.
  async move(id, x, y) {
    const held = this.points();
    this.fingers.set(id, { x, y });
    try {
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
    } catch (e) {
      if (!/TouchStart first/.test(e.message)) throw e;
      if (TRACE) console.log('the browser dropped the touches: pressing again');
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: held.length ? held : this.points() });
      await this.frames(1);
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
    }
  }
  async up(id) {
    const p = this.fingers.get(id);
    this.fingers.delete(id);
    try {
      await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ id, x: p.x, y: p.y }] });
    } catch (e) {
      if (!/TouchStart first/.test(e.message)) throw e; // already lifted by the browser
    }
  }
  // A touch held for a few frames, so the game sees it down before it sees it lift.
  async tap(id, x, y) {
    await this.down(id, x, y);
    await this.frames(3);
    await this.up(id);
    await this.frames(3);
  }

  // --- what the player sees: widget boxes in CSS pixels ---
  async box(path) {
    const [ui, screen] = await Promise.all([
      this.exec({ cmd: 'ui', widget: path }),
      this.page.locator('#screen').boundingBox(),
    ]);
    if (!ui.ok || ui.widget.active === false) return null;
    const [x, y, w, h] = ui.widget.rect;
    const sx = screen.width / ui.screen[0];
    const sy = screen.height / ui.screen[1];
    return { x: screen.x + x * sx, y: screen.y + y * sy, w: w * sx, h: h * sy, cx: screen.x + (x + w / 2) * sx, cy: screen.y + (y + h / 2) * sy };
  }
  async tapWidget(path, id = THUMB) {
    const b = await this.untilPlayed(`${path} shown`, () => this.box(path), 15);
    await this.tap(id, b.cx, b.cy);
  }
  async buttons() {
    return this.get('hud.buttons');
  }

  // A gift slime brushed in the pen opens its offer, which hides the stick: a player sweeping the
  // pen says no (the button shows after two seconds of play) and goes on. Whether it was there.
  async declineGift() {
    if ((await this.get('rewards.giftPanel')) !== true) return false;
    await this.stickUp();
    await this.tapWidget('PlayCanvas/giftPanel/loseItButton');
    await this.untilPlayed('the offer closed', async () => (await this.get('rewards.giftPanel')) !== true, 5);
    return true;
  }

  // --- the left thumb on the stick ---
  async stickDown() {
    const b = await this.box('PlayCanvas/joystick');
    assert.ok(b, 'the game shows its stick');
    this.stick = b;
    await this.down(STICK, b.cx, b.cy);
    await this.frames(3);
  }
  // Pushes the stick by (x, y) in -1..1, y up, as a fraction of its radius; letting it go back
  // to the middle when no thumb is on it is nothing.
  async push(x, y) {
    if (!this.fingers.has(STICK) && x === 0 && y === 0) return;
    const r = this.stick.w / 2;
    await this.move(STICK, this.stick.cx + x * r, this.stick.cy - y * r);
  }
  async stickUp() {
    if (!this.fingers.has(STICK)) return;
    await this.up(STICK);
    await this.frames(3);
  }
  // Where the player stands, the frame count and the game's clock, read together. The page may
  // draw only a few frames a second on a busy machine (each then covers up to 0.1 s of play), so
  // steering and waiting go by frames and game seconds, not by the wall clock.
  async probe() {
    const r = await this.page.evaluate(() => {
      const m = window.mirelot;
      return { frames: m.frames, time: m.exec({ cmd: 'state' }).state.time, p: m.exec({ cmd: 'get', path: 'player' }).value };
    });
    return { frames: r.frames, time: r.time, x: r.p.position[0], z: r.p.position[2], speed: r.p.speed };
  }
  async position() {
    const { x, z } = await this.probe();
    return { x, z };
  }
  async nextFrame(after) {
    await this.page.waitForFunction((f) => window.mirelot.frames > f, after, { polling: 10, timeout: 90000 });
  }
  // Lets `seconds` of play go by.
  play(seconds) {
    return play(this.page, seconds);
  }
  // Polls `probe` until it holds, within `seconds` of play.
  untilPlayed(what, probe, seconds, pollMs = 100) {
    return untilPlayed(this.page, what, probe, seconds, { pollMs });
  }
  // Steers toward a ground point with the stick held; lets go on arrival or when the player has
  // stopped getting closer (the water's edge, a building). A touch takes a few frames to reach
  // the game, so the player is steered from where it will be by the time a push lands (its speed
  // times that delay), and each axis is pushed only as hard as halves its distance over the
  // delay, never under the stick's dead zone; so the smallest step is the slowest walk over that
  // delay, and `within` (a distance, or half sizes {x, z} of a box round the spot) should not ask
  // for less. Something in the way gets a step to the side, twice at most. `keepHeld` keeps the thumb on the stick's middle afterwards, ready to aim. Returns
  // where the player stopped and whether that is the spot.
  async walkTo(tx, tz, { within = 0.4, seconds = 20, keepHeld = false, sidesteps = 2 } = {}) {
    if (!this.fingers.has(STICK)) await this.stickDown();
    let p = await this.probe();
    const t0 = p.time;
    let v = { x: 0, z: 0 };
    let last = { x: 1, z: 1 };
    let lag = 0.1; // seconds of play a push takes to land
    let best = Infinity;
    let bestAt = t0;
    let side = 0;
    let sideUntil = -1;
    let sideDir = null;
    const box = typeof within === 'number' ? { x: within * 0.7, z: within * 0.7 } : within;
    const inside = (ex, ez) => Math.abs(ex) < box.x && Math.abs(ez) < box.z;
    for (;;) {
      const dx = tx - p.x;
      const dz = tz - p.z;
      const d = Math.hypot(dx, dz);
      if (p.time > t0 + seconds) break;
      if (inside(dx, dz) && !last.x && !last.z && Math.hypot(v.x, v.z) < 0.05) break; // at rest on the spot
      if (d < best - 0.05) {
        best = d;
        bestAt = p.time;
      } else if (p.time > bestAt + 2.5 && p.time > sideUntil) {
        if (side >= sidesteps || inside(dx, dz)) break;
        const turn = side++ % 2 === 0 ? 1 : -1;
        sideDir = { x: (-dz / d) * turn, z: (dx / d) * turn };
        sideUntil = p.time + 0.6;
        bestAt = sideUntil;
        if (TRACE) console.log(`walk to ${tx},${tz}: blocked at ${p.x.toFixed(2)},${p.z.toFixed(2)}`);
      }
      const ex = dx - v.x * lag;
      const ez = dz - v.z * lag;
      const axis = (e, half) => (Math.abs(e) < half * 0.6 ? 0 : Math.sign(e) * Math.min(1, Math.max(0.24, Math.abs(e) / (2 * lag * p.speed))));
      const e = Math.hypot(ex, ez);
      let push;
      if (p.time < sideUntil) push = { x: sideDir.x * 0.7, z: sideDir.z * 0.7 };
      else if (inside(ex, ez)) push = { x: 0, z: 0 }; // coasting onto the spot
      else if (e > 3) push = { x: ex / e, z: ez / e };
      else push = { x: axis(ex, box.x), z: axis(ez, box.z) };
      last = push;
      const before = p.time;
      await this.push(push.x, push.z);
      await this.nextFrame(p.frames);
      const q = await this.probe();
      lag = 0.7 * lag + 0.3 * Math.min(1, q.time - before);
      if (q.time > p.time) v = { x: (q.x - p.x) / (q.time - p.time), z: (q.z - p.z) / (q.time - p.time) };
      p = q;
    }
    await this.push(0, 0);
    if (!keepHeld) await this.stickUp();
    // where the player comes to rest
    for (let q = await this.probe(); ; p = q) {
      await this.nextFrame(p.frames);
      q = await this.probe();
      if (Math.hypot(q.x - p.x, q.z - p.z) < 0.01) break;
    }
    const arrived = inside(tx - p.x, tz - p.z);
    if (TRACE) console.log(`walk to ${tx},${tz}: ${arrived ? 'arrived' : 'stopped'} at ${p.x.toFixed(2)},${p.z.toFixed(2)} after ${(p.time - t0).toFixed(1)} s, lag ${lag.toFixed(2)} s`);
    return { x: p.x, z: p.z, arrived };
  }
  // Turns toward a ground point with a push too small to walk, held for `seconds` of play.
  async face(tx, tz, seconds = 1.2) {
    if (!this.fingers.has(STICK)) await this.stickDown();
    const p = await this.position();
    const d = Math.max(0.01, Math.hypot(tx - p.x, tz - p.z));
    await this.push(((tx - p.x) / d) * 0.15, ((tz - p.z) / d) * 0.15);
    await this.play(seconds);
  }

  // --- what is drawn (read only) ---
  async drawn() {
    return (await this.exec({ cmd: 'scene' })).objects;
  }
  // The way the player's model looks, on the ground: (x, z) of its forward axis.
  async facing() {
    const model = (await this.drawn()).find((o) => o.name.startsWith('outfit_'));
    assert.ok(model, 'the player is drawn');
    const [x, y, z, w] = model.rotation;
    return { x: 2 * (x * z + w * y), z: 1 - 2 * (x * x + y * y) };
  }
  // The slimes in the corral at (cx, cz): big ones hatched from the egg, small ones split off.
  async slimes(cx, cz) {
    return (await this.drawn())
      .filter((o) => /^Slime[14]_/.test(o.name) && Math.abs(o.position[0] - cx) < 3.2 && Math.abs(o.position[2] - cz) < 3.2)
      .map((o) => ({ x: o.position[0], z: o.position[2], big: o.name.startsWith('Slime1_') }));
  }
}

async function openPhone(context, path) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(baseUrl + path);
  await pageStarted(page);
  const phone = new Phone(page, await context.newCDPSession(page));
  phone.errors = errors;
  return phone;
}

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  // this run's pictures only: they are numbered in the order taken
  for (const f of readdirSync(artifacts)) if (/^play-\d+-.*\.png$/.test(f)) rmSync(join(artifacts, f));
  ({ child: server, url: baseUrl } = await startServer(root));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: CHROMIUM, args });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

describe('a first game played with two thumbs', { concurrency: false }, () => {
  let context;
  let phone;
  before(async () => {
    context = await browser.newContext(PHONE);
    // what is drawn does not matter here, only what the game does: the plain, faster look
    phone = await openPhone(context, '?seed=7&render=plain');
  });
  after(() => context?.close());

  test('a tap starts play', async () => {
    assert.equal(await phone.get('GameManager.gameState'), 'ReadyPlay');
    await phone.screenshot('ready');
    await phone.page.touchscreen.tap(195, 420);
    await phone.untilPlayed('gameState Playing', async () => (await phone.get('GameManager.gameState')) === 'Playing', 3);
    phone.playFrom = (await phone.probe()).time; // the game's clock at the first tap
    await chooseAvatar(phone.page);
    assert.deepEqual(await phone.get('hud.panels'), [], 'nothing covers the stick and the buttons');
    // The tutorial guide is not part of this run: end it, as a player past it would stand.
    await phone.exec({ cmd: 'tutorial', op: 'finish' });
  });

  test('the on-screen stick walks the player', async () => {
    const start = await phone.position();
    await phone.stickDown();
    await phone.push(0, 1); // up: north, +z
    // A few steps, counted in distance and let go of as soon as they are made: the plot for sale
    // to the north takes coins from z 8 on, and the player walks on for the frames the lift takes.
    await phone.untilPlayed('walking north', async () => (await phone.position()).z > start.z + 0.05, 3, 0);
    const knob = await phone.box('PlayCanvas/joystick/handle');
    await phone.untilPlayed('a step north', async () => (await phone.position()).z > start.z + 0.5, 3, 0);
    await phone.push(0, 0);
    await phone.stickUp();
    const moved = await phone.position();
    await phone.screenshot('walked');
    assert.ok(moved.z > start.z + 0.5 && moved.z < 7.5, `walked north from ${JSON.stringify(start)} to ${JSON.stringify(moved)}, short of the plot`);
    assert.ok(knob.cy < phone.stick.cy - phone.stick.h / 4, 'the knob follows the thumb');
    // the lift lands within a few frames; from then on the player stands
    let later;
    await phone.untilPlayed(
      'the player stops when the thumb lifts',
      async () => {
        const a = await phone.probe();
        await phone.nextFrame(a.frames);
        const b = await phone.probe();
        later = { x: b.x, z: b.z };
        return a.x === b.x && a.z === b.z;
      },
      1,
    );
    await phone.play(0.3);
    assert.deepEqual(await phone.position(), later, 'the player stays where it stopped');
  });

  test('walking into a plot for sale pays for it coin by coin', async () => {
    const lands = await phone.get('lands');
    const coins = await phone.get('GameManager.playerCoin');
    // the cheapest plot for sale the player can afford, beside the first corral
    const plot = lands.filter((l) => l.status === 'forSale' && l.currentPrice <= coins).sort((a, b) => a.currentPrice - b.currentPrice)[0];
    assert.ok(plot, `a plot for sale within ${coins} coins`);
    const index = lands.findIndex((l) => l.id === plot.id);
    await phone.walkTo(0, 0, { within: 1 });
    await phone.walkTo(plot.x, plot.z, { within: 1, keepHeld: true, seconds: 30 });
    const paying = await phone.untilPlayed(
      'the plot takes coins',
      async () => {
        const l = await phone.get(`lands.${index}`);
        return l.currentPrice < plot.currentPrice ? l : null;
      },
      8,
    );
    await phone.screenshot('paying');
    await phone.push(0, 0);
    await phone.stickUp();
    assert.ok((await phone.get('GameManager.playerCoin')) < coins, 'coins fall');
    await phone.untilPlayed('the plot opens', async () => (await phone.get(`lands.${index}.status`)) === 'open', 10);
    assert.ok(paying.currentPrice < plot.currentPrice);
    phone.plot = plot;
  });

  test('back at the corral, tap Hatch and hold the screen until the egg hatches', async () => {
    await phone.walkTo(0, 0, { within: 1 });
    await phone.untilPlayed('the hatch button', async () => (await phone.buttons()).includes('hatchEggButton'), 5);
    await phone.screenshot('at-the-corral');
    const hatch = await phone.box('PlayCanvas/playButtons/hatchEggButton');
    await phone.tap(THUMB, hatch.cx, hatch.cy);
    await phone.untilPlayed('gameState Hatch', async () => (await phone.get('GameManager.gameState')) === 'Hatch', 3);
    assert.ok((await phone.get('hud.panels')).includes('hatchPanel'), 'the hint to hold shows');
    // hold, let go (the egg waits and the hint comes back), hold again to the end
    await phone.down(THUMB, hatch.cx, hatch.cy);
    await phone.play(0.5);
    assert.ok(!(await phone.get('hud.panels')).includes('hatchPanel'), 'holding hides the hint');
    await phone.screenshot('hatching');
    await phone.up(THUMB);
    await phone.play(0.3);
    assert.ok((await phone.get('hud.panels')).includes('hatchPanel'), 'letting go shows the hint again');
    await phone.down(THUMB, hatch.cx, hatch.cy);
    await phone.untilPlayed('the slime is out', async () => (await phone.get('farms.0/0.farmStateName')) === 'OneSlime', 20);
    await phone.up(THUMB);
    await phone.untilPlayed('play goes on', async () => (await phone.get('GameManager.gameState')) === 'Playing', 5);
    await phone.untilPlayed('the feed button', async () => (await phone.buttons()).includes('shotButton'), 5);
    await phone.screenshot('hatched');
  });

  test('one thumb aims with the stick while the other taps Feed, until the pen is full of plorts', async () => {
    // The middle of the south fence: outside the pen, still inside the corral, where its buttons
    // show. A push too small to walk turns the player to face the pen; carrots fly that way.
    const fence = await phone.walkTo(-0.3, -3.4, { within: { x: 1, z: 0.55 }, keepHeld: true });
    assert.ok(fence.z < -2.7 && Math.abs(fence.x) < 2.6, `at the south fence: ${JSON.stringify(fence)}`);
    assert.equal(await phone.get('player.farm'), 'Farm 0/0');
    await phone.face(-0.3, 0);
    const aimed = await phone.position();
    const look = await phone.facing();
    assert.ok(look.z > 0.95, `the player faces the pen: ${JSON.stringify(look)}`);
    const feed = await phone.untilPlayed('the feed button', () => phone.box('PlayCanvas/playButtons/shotButton'), 5);
    await phone.tap(THUMB, feed.cx, feed.cy);
    assert.equal(await phone.get('player.state'), 'shot', 'a tap with the other thumb feeds');
    assert.ok(phone.fingers.has(STICK));
    await phone.play(0.5);
    const still = await phone.position();
    assert.ok(Math.hypot(still.x - aimed.x, still.z - aimed.z) < 0.2, 'a push inside the dead zone only turns');
    await phone.screenshot('feeding');
    // The slimes hop about and end up by the fences. Carrots leave the gun level and drop some
    // three steps past it, drawn in by a slime they pass near, so the player keeps to the side of
    // the pen that puts the next slime at that range, and turns to it, tapping Feed again
    // whenever the button is back.
    const fed = await phone.untilPlayed(
      'the pen holds plorts',
      async () => {
        if ((await phone.get('farms.0/0.farmStateName')) === 'Plort') return true;
        const [slime] = await phone.slimes(0, 0);
        if (!slime) {
          await phone.play(0.5);
          return false;
        }
        const me = await phone.position();
        const ideal = 3;
        const side = 3.2;
        let stand;
        let bestErr = Infinity;
        for (const c of [{ x: slime.x, z: -side }, { x: slime.x, z: side }, { x: -side, z: slime.z }, { x: side, z: slime.z }]) {
          const err = Math.abs(Math.hypot(c.x - slime.x, c.z - slime.z) - ideal) + 0.15 * Math.hypot(c.x - me.x, c.z - me.z);
          if (err < bestErr) [bestErr, stand] = [err, c];
        }
        // the gun is held a little right of the body; along the fence the spot need not be exact
        const dx = slime.x - stand.x;
        const dz = slime.z - stand.z;
        const len = Math.hypot(dx, dz);
        const alongX = Math.abs(stand.z) === side;
        await phone.walkTo(stand.x - (dz / len) * 0.3, stand.z + (dx / len) * 0.3, {
          within: alongX ? { x: 0.6, z: 0.3 } : { x: 0.3, z: 0.6 },
          seconds: 8,
          keepHeld: true,
        });
        await phone.face(slime.x, slime.z, 0.7);
        if ((await phone.buttons()).includes('shotButton')) {
          const b = await phone.box('PlayCanvas/playButtons/shotButton');
          if (b) await phone.tap(THUMB, b.cx, b.cy);
        }
        await phone.play(1);
        return false;
      },
      150,
      0,
    );
    assert.ok(fed);
    await phone.push(0, 0);
    await phone.stickUp();
    assert.equal(await phone.get('farms.0/0.live.plorts'), 16, 'four small slimes, four plorts each');
    await phone.screenshot('plorts');
  });

  test('Vacuum, then walking round the fence pulls the plorts in', async () => {
    await phone.untilPlayed('the vacuum button', async () => (await phone.buttons()).includes('vacuumButton'), 10);
    const plorts = await phone.get('farms.0/0.live.plorts');
    const before = await phone.get('GameManager.plortCount.0');
    await phone.tapWidget('PlayCanvas/playButtons/vacuumButton');
    assert.equal(await phone.get('player.state'), 'vacuum');
    // The whirl reaches some five steps ahead: from the middle of each side in turn, facing the
    // pen's centre, it sweeps the whole pen.
    const sides = [
      [0, -3.6],
      [3.6, 0],
      [0, 3.6],
      [-3.6, 0],
    ];
    let n = 0;
    await phone.untilPlayed(
      'every plort in the tank',
      async () => {
        if ((await phone.get('GameManager.plortCount.0')) >= before + plorts) return true;
        await phone.declineGift();
        const [x, z] = sides[n++ % sides.length];
        await phone.walkTo(x, z, { within: x === 0 ? { x: 1.2, z: 0.4 } : { x: 0.4, z: 1.2 }, seconds: 10, keepHeld: true });
        await phone.face(0, 0, 1.5);
        if (n === 1) await phone.screenshot('vacuuming');
        // stepping out of the corral puts the gun away; its button is back on the way in
        if ((await phone.get('player.state')) !== 'vacuum' && (await phone.buttons()).includes('vacuumButton')) {
          await phone.tapWidget('PlayCanvas/playButtons/vacuumButton');
        }
        return false;
      },
      90,
      0,
    );
    await phone.push(0, 0);
    await phone.stickUp();
    await phone.declineGift();
    assert.equal(await phone.get('GameManager.plortCount.0'), before + plorts, 'every plort is in the tank');
    await phone.untilPlayed('the pen is empty', async () => (await phone.get('farms.0/0.farmStateName')) === 'NoEgg', 5);
  });

  test('at the market the plorts sell and coins rise', async () => {
    const coins = await phone.get('GameManager.playerCoin');
    const carried = await phone.get('GameManager.plortCount.0');
    assert.ok(carried > 0);
    // out of the pen to the east, then on to the market on the plot bought before
    await phone.walkTo(3, 0, { within: 1 });
    await phone.walkTo(19, 0, { within: 1, seconds: 30, keepHeld: true });
    await phone.push(0, 0);
    await phone.untilPlayed('standing at the market', async () => (await phone.get('player.shop')) === 'Market 20/0', 3);
    await phone.untilPlayed('plorts sold', async () => (await phone.get('GameManager.plortCount.0')) === 0, 30, 250);
    await phone.stickUp();
    await phone.untilPlayed('coins rise', async () => (await phone.get('GameManager.playerCoin')) > coins, 10, 250);
    console.log(`# the first sale came ${(((await phone.probe()).time - phone.playFrom) / 60).toFixed(1)} game minutes after the first tap`);
    await phone.screenshot('sold');
    assert.deepEqual(phone.errors, []);
  });

  test('the ranch is kept through a reload', async () => {
    // The game looks at its save every 100 frames (and writes it if anything changed); put the
    // phone away after the turn that follows the sale's last coin.
    const turns = async () => {
      const s = await phone.get('SaveManager');
      return s.saveCount + s.autosavesSkipped;
    };
    const saves = await turns();
    await phone.untilPlayed('an autosave', async () => (await turns()) > saves, 15);
    const before = {
      lifetime: await phone.get('GameManager.playerAllCoin'),
      open: (await phone.get('lands')).filter((l) => l.status === 'open').map((l) => l.id),
    };
    assert.ok(before.open.includes(phone.plot.id));
    await phone.page.reload();
    await pageStarted(phone.page);
    const after = {
      lifetime: await phone.get('GameManager.playerAllCoin'),
      open: (await phone.get('lands')).filter((l) => l.status === 'open').map((l) => l.id),
    };
    await phone.screenshot('reloaded');
    assert.deepEqual(after, before);
    assert.equal(await phone.get('GameManager.gameState'), 'ReadyPlay');
  });
});

// A phone in the browser tests: a page, its touch screen (CDP, so several fingers can be down),
// two thumbs (one on the stick, one for the buttons) and read-only probes of the game's state.
// Tests act only by touches; `window.mirelot.exec` serves to see (positions, prices, coins).
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { drawFrames, pageStarted, play, untilPlayed } from './gameClock.mjs';
import { stillBox, widgetBox } from './avatarChoice.mjs';

export { PHONE } from './pageDriver.mjs';
export const STICK = 1; // the left thumb's finger id
export const THUMB = 2; // the right thumb's
const TRACE = !!process.env.MIRELOT_PLAY_TRACE; // logs where each walk ended
// The button a player taps on each panel that opens over play by itself (the first one shown).
export const ANSWERS = {
  giftPanel: ['loseItButton'],
  openLandPanel: ['loseItButton'],
  rainPanel: ['rainButton'],
  ratePanel: ['closeButton'],
  missionPanel: [0, 1, 2, 3, 4, 5].map((i) => `mission${i}/closeButton`),
  loginRewardPanel: ['content/closeButton'],
  noWifiPanel: ['closeButton'],
  noVideoPanel: ['closeButton'],
  eventPanel: ['currentEvent/closeButton'],
  rankingPanel: ['content/takeButton'],
};

// The phone: a page, its touch screen (CDP, so several fingers can be down) and read-only probes.
export class Phone {
  constructor(page, cdp, { shots = 'play', artifacts } = {}) {
    this.page = page;
    this.cdp = cdp;
    this.fingers = new Map(); // id -> {x, y} in CSS pixels
    this.shot = 0;
    this.shots = shots; // the pictures' name prefix
    this.artifacts = artifacts;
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
    await this.page.screenshot({ path: join(this.artifacts, `${this.shots}-${String(this.shot).padStart(2, '0')}-${name}.png`) });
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
  box(path) {
    return widgetBox(this.page, path);
  }
  async tapWidget(path, id = THUMB) {
    const b = await stillBox(this.page, path, 15);
    await this.tap(id, b.cx, b.cy);
  }
  async buttons() {
    return this.get('hud.buttons');
  }
  // The offers and panels that pop up over play (a touched gift slime, a bought plot's bonus, the
  // carrot rain, the rate prompt at level 4, the missions once the coins reach their mark, the
  // daily reward, no connection or no video) answered as a player short of time does: "No,
  // thanks" or the close button, and yes to the free rain. True when one was up.
  async answerOffers() {
    const panels = await this.get('hud.panels');
    const open = panels.find((p) => ANSWERS[p]);
    if (!open) return false;
    if (TRACE) console.log(`answering ${open}`);
    // The stick hid under the panel and lost the thumb on it: lift it, to touch it afresh after.
    if (this.fingers.has(STICK)) await this.stickUp();
    // the gift's "No, thanks" shows after two seconds of play; of a panel's pages only one shows
    const answer = await this.untilPlayed(`${open} answerable`, async () => {
      for (const path of ANSWERS[open]) if (await this.box(`PlayCanvas/${open}/${path}`)) return path;
      return null;
    }, 5);
    await this.tapWidget(`PlayCanvas/${open}/${answer}`);
    await this.untilPlayed(`${open} answered`, async () => !(await this.get('hud.panels')).includes(open), 5);
    return true;
  }

  // --- the left thumb on the stick ---
  async stickDown() {
    let b = await this.box('PlayCanvas/joystick');
    // an offer over play hides the stick until it is answered
    if (!b && (await this.answerOffers())) b = await this.box('PlayCanvas/joystick');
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
    for (let turn = 0; ; turn++) {
      const dx = tx - p.x;
      const dz = tz - p.z;
      const d = Math.hypot(dx, dz);
      if (p.time > t0 + seconds) break;
      // an offer stops the player until answered
      if (turn % 8 === 7 && (await this.answerOffers())) {
        await this.stickDown();
        p = await this.probe();
        continue;
      }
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
  // The drawn object of that name (a building, the player), or null.
  async drawnNamed(name) {
    return (await this.drawn()).find((o) => o.name === name) ?? null;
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

export async function openPhone(context, url, { shots = 'play', artifacts } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await pageStarted(page);
  const phone = new Phone(page, await context.newCDPSession(page), { shots, artifacts });
  phone.errors = errors;
  return phone;
}


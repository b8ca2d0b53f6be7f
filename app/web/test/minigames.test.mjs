// The three special slimes' minigames in the built page on a phone (390x844), in one page load: a
// picture of each in play and of each offer, each panel alone on the screen. The buttons (shoot,
// close) are tapped by touch; the many taps, the second stick's aim and the swipes go in as the
// page's own `pointer` commands (what input.ts makes of each touch), since a touch through the
// browser takes seconds on a loaded machine. The plots are opened and each slime's wait cut short
// through the automation commands, as support would.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { pageStarted } from '../scripts/gameClock.mjs';
import { CHROMIUM_ARGS, OUTER } from '../scripts/pageDriver.mjs';
import { PHONE, THUMB, openPhone } from '../scripts/phone.mjs';
import { startServer } from '../scripts/startServer.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const artifacts = join(here, 'artifacts');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

let server;
let browser;
let phone;
const ex = (c) => phone.exec(c);
const get = (p) => phone.get(p);

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  const started = await startServer(root);
  server = started.child;
  const args = [...CHROMIUM_ARGS];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: CHROMIUM, args });
  phone = await openPhone(await browser.newContext(PHONE), started.url + '?seed=5', { shots: 'minigames', artifacts });
  // A player past the tutorial (its guide keeps the rock slime away).
  await ex({ cmd: 'prefs', key: 'DoneTutorial', value: 1 });
  await phone.page.reload();
  await pageStarted(phone.page);
  await phone.tap(THUMB, 195, 500);
  await chooseAvatar(phone.page);
  for (const id of ['60/20', '-20/60', '60/0']) assert.equal((await ex({ cmd: 'open_plot', id })).ok, true);
  await ex({ cmd: 'seconds', s: 2 });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

describe('the special slimes on a phone', () => {
  test('a round of the rock, the firefly and the bunny minigame, each to its offer', OUTER, async () => {
    async function start(name) {
      await ex({ cmd: 'minigame_ready', slime: name });
      const p = await get(`minigames.${name}.position`);
      await ex({ cmd: 'teleport', x: p[0] + 8, z: p[2] }); await ex({ cmd: 'frames', n: 3 });
      await ex({ cmd: 'teleport', x: p[0] + 1.2, z: p[2] }); await ex({ cmd: 'seconds', s: 1 });
      assert.deepEqual(await get('hud.panels'), [`${name}Panel`]);
    }
    await start('rock');
    await phone.screenshot('rock-play');
    for (let i = 0; i < 60 && !(await get('minigames.offer')); i++) await ex({ cmd: 'tap' });
    await ex({ cmd: 'seconds', s: 0.5 });
    await phone.screenshot('rock-offer');
    assert.equal(await get('minigames.offer'), true);
    assert.deepEqual(await get('hud.panels'), ['rockPanel']);
    await phone.tapWidget('PlayCanvas/rockPanel/closeButton'); await ex({ cmd: 'seconds', s: 1.5 });
    await start('firefly');
    await ex({ cmd: 'seconds', s: 1 });
    await phone.screenshot('firefly-start');
    await phone.tapWidget('PlayCanvas/fireflyPanel/shotFireflyButton');
    const st = (await ex({ cmd: 'ui', widget: 'PlayCanvas/fireflyPanel/fireflyJoystick' })).widget.rect;
    const cx = st[0] + st[2] / 2, cy = st[1] + st[3] / 2, r = st[2] / 2;
    await ex({ cmd: 'pointer', x: cx, y: cy, down: true, id: 1 }); await ex({ cmd: 'frames', n: 1 });
    let pic = false;
    for (let i = 0; i < 1500; i++) {
      const f = await get('minigames.firefly');
      if (!f.playing || !f.ready) break;
      if (!pic && f.carrotCount >= 6) { await phone.screenshot('firefly-play'); pic = true; }
      const [mx, my, mz] = f.muzzle, [tx, ty, tz] = f.firefly, [ox, oy, oz] = f.aimOrigin;
      const t = Math.min(1, Math.max(0, (oz - mz) / Math.max(0.01, tz - mz)));
      const h = Math.max(-1, Math.min(1, (mx + (tx - mx) * t - ox) / f.reach[0]));
      const v = Math.max(-1, Math.min(1, (my + (ty - my) * t - oy) / f.reach[1]));
      await ex({ cmd: 'pointer', x: cx + h * r, y: cy - v * r, down: true, id: 1 }); await ex({ cmd: 'frames', n: 2 });
    }
    await ex({ cmd: 'pointer', x: cx, y: cy, down: false, id: 1 }); await ex({ cmd: 'seconds', s: 0.5 });
    await phone.screenshot('firefly-offer');
    assert.equal(await get('minigames.offer'), true);
    assert.deepEqual(await get('hud.panels'), ['fireflyPanel']);
    await phone.tapWidget('PlayCanvas/fireflyPanel/closeButton'); await ex({ cmd: 'seconds', s: 2 });
    await start('bunny');
    let x = 540, down = false; pic = false;
    for (let i = 0; i < 2500; i++) {
      const b = await get('minigames.bunny');
      if (!b.playing) break;
      if (!pic && b.carrotCount >= 5) { await phone.screenshot('bunny-play'); pic = true; }
      if (!b.nextCarrot) { await ex({ cmd: 'frames', n: 1 }); continue; }
      const want = -(b.nextCarrot[0] - b.position[0]);
      const dx = Math.max(-200, Math.min(200, 2 * (want - b.swipe.offsetX) * b.swipe.width / b.swipe.sensitive));
      if (!down || x + dx < 20 || x + dx > 1060) { if (down) await ex({ cmd: 'pointer', x, y: 900, down: false }); x = 540; await ex({ cmd: 'pointer', x, y: 900, down: true }); await ex({ cmd: 'frames', n: 1 }); down = true; }
      x += dx; await ex({ cmd: 'pointer', x, y: 900, down: true }); await ex({ cmd: 'frames', n: 1 });
    }
    await ex({ cmd: 'pointer', x, y: 900, down: false });
    await ex({ cmd: 'seconds', s: 2 });
    await phone.screenshot('bunny-offer');
    assert.equal(await get('minigames.offer'), true);
    assert.deepEqual(await get('hud.panels'), ['bunnyPanel']);
    await phone.tapWidget('PlayCanvas/bunnyPanel/closeButton');
    await phone.untilPlayed('back to play', async () => (await get('GameManager.gameState')) === 'Playing' || null, 3);
    assert.deepEqual(phone.errors, []);

  });
});

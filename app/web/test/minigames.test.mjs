// The three special slimes' minigames in the built page on a phone (390x844), in one page load,
// played by touch as a player does: taps on the rock slime, the shoot button and the second stick's
// aim for the firefly, swipes for the bunny, the offers' buttons. The page is held (a frame only when
// a wait lets it, a twentieth of a second of play each), so a slow machine plays the same game. The
// plots are opened, each slime's wait cut short and the player set beside it through the automation
// commands, as support would. A picture of each in play and of each offer, each panel alone on the
// screen and the buttons of walking play out of the way.
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { allowFrameHold, holdFrames, pageStarted } from '../scripts/gameClock.mjs';
import { ARTIFACTS as artifacts, useBrowser } from '../scripts/pageDriver.mjs';
import { Phone, STICK, THUMB } from '../scripts/phone.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';

// What walking play shows and a minigame hides.
const WALKING = ['PlayCanvas/minimapButton', 'PlayCanvas/settingButton', 'PlayCanvas/joystick'];

const session = useBrowser();
let phone;
const errors = [];
const ex = (c) => phone.exec(c);
const get = (p) => phone.get(p);

before(async () => {
  const context = await session.context();
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('crash', () => errors.push('the page crashed'));
  page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
  await allowFrameHold(page);
  await page.goto(session.url + '?seed=5');
  await pageStarted(page);
  phone = new Phone(page, await context.newCDPSession(page), { shots: 'minigames', artifacts });
  // A player past the tutorial (its guide keeps the rock slime away).
  await ex({ cmd: 'prefs', key: 'DoneTutorial', value: 1 });
  await page.reload();
  await pageStarted(page);
  await phone.tap(THUMB, 195, 500);
  await chooseAvatar(page);
  for (const id of ['60/20', '-20/60', '60/0']) assert.equal((await ex({ cmd: 'open_plot', id })).ok, true);
  await ex({ cmd: 'seconds', s: 2 });
  await holdFrames(page, 1 / 20);
});

// Lets `seconds` of play go by between touches without drawing them (a frame of the whole island
// costs software WebGL a second at the phone's pixel ratio), then draws two frames.
async function wait(seconds) {
  await ex({ cmd: 'seconds', s: seconds });
  await phone.frames(2);
}

// Game screen pixels to CSS pixels.
async function cssPerGamePixel() {
  const [ui, screen] = await Promise.all([ex({ cmd: 'ui', widget: 'PlayCanvas' }), phone.page.locator('#screen').boundingBox()]);
  return screen.width / ui.screen[0];
}

async function shown(paths) {
  const out = [];
  for (const p of paths) if (await phone.box(p)) out.push(p);
  return out;
}

describe('the special slimes on a phone', () => {
  test('a round of the rock, the firefly and the bunny minigame by touch, each to its offer', { timeout: 900000 }, async () => {
    assert.deepEqual(await shown(WALKING), WALKING);
    async function start(name) {
      await ex({ cmd: 'minigame_ready', slime: name });
      const p = await get(`minigames.${name}.position`);
      await ex({ cmd: 'teleport', x: p[0] + 8, z: p[2] });
      await phone.frames(3);
      await ex({ cmd: 'teleport', x: p[0] + 1.2, z: p[2] });
      await phone.untilPlayed(`the ${name} panel`, async () => (await get('hud.panels')).includes(`${name}Panel`), 3);
      await wait(1);
      assert.deepEqual(await get('hud.panels'), [`${name}Panel`]);
      assert.deepEqual(await shown(WALKING), [], 'walking play\'s buttons are out of the way');
    }
    async function close(name) {
      await phone.tapWidget(`PlayCanvas/${name}Panel/closeButton`);
      assert.equal(await get('GameManager.gameState'), 'Playing');
      await wait(1.5);
      assert.deepEqual(await shown(WALKING), WALKING);
    }

    // --- rock: taps on the slime until it is empty; each tap squashes it ---
    await start('rock');
    await phone.screenshot('rock-play');
    const rock0 = await get('GameManager.playerRock');
    let taps = 0;
    while (!(await get('minigames.offer'))) {
      assert.ok(taps++ < 80, `still tapping after ${taps} taps: ${JSON.stringify(await get('minigames.rock'))}`);
      await phone.down(THUMB, 195, 480);
      await phone.frames(2);
      if (taps === 3) {
        assert.equal(await get('minigames.rock.animState'), 'Hit');
        await phone.screenshot('rock-hit');
      }
      await phone.up(THUMB);
      await phone.frames(2);
    }
    assert.ok(taps >= 5, `emptied after ${taps} taps`);
    await wait(0.5);
    await phone.screenshot('rock-offer');
    assert.deepEqual(await get('hud.panels'), ['rockPanel']);
    assert.equal(await get('GameManager.playerRock'), rock0 + 3, 'the burst drops three rock, credited at once');
    await close('rock');

    // --- firefly: the shoot button, then the second stick keeps the cross-hair on the firefly ---
    await start('firefly');
    await phone.screenshot('firefly-start');
    await phone.tapWidget('PlayCanvas/fireflyPanel/shotFireflyButton');
    const st = await phone.box('PlayCanvas/fireflyPanel/fireflyJoystick');
    const r = st.w / 2;
    await phone.down(STICK, st.cx, st.cy);
    await phone.frames(1);
    let pic = false;
    for (let i = 0; ; i++) {
      const f = await get('minigames.firefly');
      if (!f.playing || !f.ready) break;
      assert.ok(i < 1500, `still feeding after ${i} aims: ${f.carrotCount} carrots`);
      if (!pic && f.carrotCount >= 6) {
        await phone.screenshot('firefly-play');
        pic = true;
      }
      // where the cross-hair must stand for a carrot from the muzzle to pass through the firefly
      const [mx, my, mz] = f.muzzle;
      const [tx, ty, tz] = f.firefly;
      const [ox, oy, oz] = f.aimOrigin;
      const t = Math.min(1, Math.max(0, (oz - mz) / Math.max(0.01, tz - mz)));
      const h = Math.max(-1, Math.min(1, (mx + (tx - mx) * t - ox) / f.reach[0]));
      const v = Math.max(-1, Math.min(1, (my + (ty - my) * t - oy) / f.reach[1]));
      await phone.move(STICK, st.cx + h * r, st.cy - v * r);
      await phone.frames(2);
    }
    await phone.up(STICK);
    await wait(0.5);
    await phone.screenshot('firefly-offer');
    assert.equal(await get('minigames.offer'), true);
    assert.deepEqual(await get('hud.panels'), ['fireflyPanel']);
    await close('firefly');

    // --- bunny: swipes slide it under the carrots its cloud drops; the last one makes it jump ---
    await start('bunny');
    const k = await cssPerGamePixel();
    const y = 600;
    let x = 195;
    let down = false;
    let jumped = false;
    pic = false;
    for (let i = 0; ; i++) {
      const b = await get('minigames.bunny');
      if (b.animState === 'Jump' && !jumped) {
        await phone.frames(6); // up in the air
        await phone.screenshot('bunny-jump');
        jumped = true;
      }
      if (!b.playing) break;
      assert.ok(i < 2500, `still catching after ${i} swipes: ${b.carrotCount} carrots`);
      if (!pic && b.carrotCount >= 5) {
        await phone.screenshot('bunny-play');
        pic = true;
      }
      if (!b.nextCarrot) {
        await phone.frames(1);
        continue;
      }
      const want = -(b.nextCarrot[0] - b.position[0]);
      const dx = Math.max(-70, Math.min(70, ((2 * (want - b.swipe.offsetX) * b.swipe.width) / b.swipe.sensitive) * k));
      if (!down || x + dx < 10 || x + dx > 380) {
        // out of room: the finger lifts and lands again in the middle
        if (down) await phone.up(THUMB);
        x = 195;
        await phone.down(THUMB, x, y);
        await phone.frames(1);
        down = true;
      }
      x += dx;
      await phone.move(THUMB, x, y);
      await phone.frames(1);
    }
    if (down) await phone.up(THUMB);
    assert.ok(jumped, 'the bunny jumped before it burst');
    await phone.untilPlayed('the bunny offer', async () => await get('minigames.offer'), 3);
    await wait(1);
    await phone.screenshot('bunny-offer');
    assert.deepEqual(await get('hud.panels'), ['bunnyPanel']);
    await close('bunny');
    assert.deepEqual(errors, []);
  });
});

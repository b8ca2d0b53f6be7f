// A newcomer at 390×844 plays the tutorial with the thumbs alone, going wherever the arrow points:
// the shop plot, the first corral, the shop marker, the second plot and corral with its reroll,
// the marker again, the upper plot and the barn, until the guide is gone. The game is read only
// for what a player reads off the screen: where the arrow points, what the pen holds, which
// button shows. The arrow is photographed at three steps. The page is held at the longest frame it
// plays, so a busy machine changes neither the play between two looks of the test nor the frame
// time the game sees.
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { allowFrameHold, drawFrames, gameClock, holdFrames, pageStarted, play, untilPlayed } from '../scripts/gameClock.mjs';
import { ARTIFACTS as artifacts, driver, useBrowser } from '../scripts/pageDriver.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';

const STICK = 1; // the left thumb
const THUMB = 2; // the right thumb
const FRAME_SECONDS = 0.1; // the page's longest frame: a slower machine draws the same frames, later

const session = useBrowser();

describe('the tutorial arrow leads a newcomer from the first plot to the barn', { concurrency: false }, () => {
  let context;
  let page;
  let cdp;
  const held = new Map(); // finger id -> {x, y}

  const exec = (c) => page.evaluate((x) => window.mirelot.exec(x), c);
  const get = (path) => driver(page).get(path);
  const guide = () => get('TutorialGuide');
  const step = async () => (await guide())?.step ?? 'gone';
  const farm = (id) => get(`farms.${id}.farmStateName`);
  const shot = (name) => page.screenshot({ path: join(artifacts, `tutorial-${name}.png`) });

  // --- touches ---
  const points = () => [...held].map(([id, p]) => ({ id, ...p }));
  const down = async (id, x, y) => {
    held.set(id, { x, y });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points() });
  };
  const move = async (id, x, y) => {
    held.set(id, { x, y });
    try {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points() });
    } catch (e) {
      // a loaded machine now and then drops emulated touches: touch again where the thumbs are
      if (!/TouchStart first/.test(e.message)) throw e;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points() });
    }
  };
  const up = async (id) => {
    const p = held.get(id);
    if (!p) return;
    held.delete(id);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [{ id, ...p }] }).catch(() => {});
  };
  // A widget's box in CSS pixels, from the game's own rectangle; null while it is hidden.
  const box = async (path) => {
    const [ui, screen] = await Promise.all([exec({ cmd: 'ui', widget: path }), page.locator('#screen').boundingBox()]);
    if (!ui.ok || ui.widget.active === false) return null;
    const [x, y, w, h] = ui.widget.rect;
    const sx = screen.width / ui.screen[0];
    const sy = screen.height / ui.screen[1];
    return { cx: screen.x + (x + w / 2) * sx, cy: screen.y + (y + h / 2) * sy, r: (w * sx) / 2 };
  };
  const tapWidget = async (path, seconds = 10) => {
    const b = await untilPlayed(page, `${path} shown`, () => box(path), seconds).catch(async (e) => {
      throw new Error(`${e.message} (panels ${JSON.stringify(await get('hud.panels'))}, ${JSON.stringify((await exec({ cmd: 'ui', widget: path })).widget)?.slice(0, 300)})`);
    });
    await down(THUMB, b.cx, b.cy);
    await drawFrames(page, 3);
    await up(THUMB);
    await drawFrames(page, 3);
  };
  const buttons = () => get('hud.buttons');

  // --- the left thumb on the stick ---
  let stick = null;
  const push = async (x, z) => {
    if (!held.has(STICK)) {
      stick = await box('PlayCanvas/joystick');
      assert.ok(stick, 'the stick shows');
      await down(STICK, stick.cx, stick.cy);
      await drawFrames(page, 2);
    }
    await move(STICK, stick.cx + x * stick.r, stick.cy - z * stick.r);
  };
  const letGo = async () => {
    await up(STICK);
    await drawFrames(page, 3);
  };
  const position = async () => {
    const p = await get('player.position');
    return { x: p[0], z: p[2] };
  };
  // Walks toward (x, z) until within `within`, slower near it so as not to overrun it; true
  // when there. `keep` leaves the thumb on the stick.
  const walkTo = async (x, z, { within = 0.5, seconds = 25, keep = false } = {}) => {
    const t0 = (await gameClock(page)).time;
    let there = false;
    for (;;) {
      const p = await position();
      const d = Math.hypot(x - p.x, z - p.z);
      if (d < within) {
        there = true;
        break;
      }
      if ((await gameClock(page)).time > t0 + seconds) break;
      const k = Math.min(1, Math.max(0.3, d / 2.5));
      await push(((x - p.x) / d) * k, ((z - p.z) / d) * k);
      await drawFrames(page, 2);
    }
    await push(0, 0);
    if (!keep) await letGo();
    return there;
  };
  // A push too small to walk turns the player to face the point.
  const face = async (x, z, seconds = 0.6) => {
    const p = await position();
    const d = Math.max(0.01, Math.hypot(x - p.x, z - p.z));
    await push(((x - p.x) / d) * 0.15, ((z - p.z) / d) * 0.15);
    await play(page, seconds);
  };
  // What a failed wait leaves behind: the guide and where the player stands.
  const why = async (e) => {
    return new Error(`${e.message} (guide ${JSON.stringify(await guide())}, player ${JSON.stringify(await position())}, coins ${await get('GameManager.playerCoin')}, ${await get('GameManager.gameState')}, panels ${JSON.stringify(await get('hud.panels'))}, paying ${JSON.stringify(await get('player.land'))} ${await get('player.isBuyingLandByCoin')})`);
  };
  // Goes where the arrow points until `done` holds; `slow` walks at a stroll for the last
  // stretch, so a stop short of the target is not overrun on a page that draws few frames.
  const followArrow = async (what, done, seconds = 60, { slow = 0 } = {}) => {
    await untilPlayed(page, what, async () => {
      if (await done()) return true;
      const t = (await guide())?.targetPosition;
      if (!t) return false;
      const p = await position();
      const d = Math.max(0.01, Math.hypot(t[0] - p.x, t[2] - p.z));
      const k = d < slow ? 0.3 : 1;
      await push(((t[0] - p.x) / d) * k, ((t[2] - p.z) / d) * k);
      await drawFrames(page, 2);
      return false;
    }, seconds, { pollMs: 0 }).catch(async (e) => {
      throw await why(e);
    });
    await push(0, 0);
    await letGo();
  };

  // --- a corral's cycle, as a player does it ---
  const slimes = async (cx, cz) =>
    (await exec({ cmd: 'scene' })).objects
      .filter((o) => /^Slime[14]_/.test(o.name) && Math.abs(o.position[0] - cx) < 3.2 && Math.abs(o.position[2] - cz) < 3.2)
      .map((o) => ({ x: o.position[0], z: o.position[2] }));
  // Holds the screen until the egg has hatched and play is back.
  const holdToHatch = async (id) => {
    await untilPlayed(page, 'the hatch begins', async () => (await get('GameManager.gameState')) === 'Hatch', 5);
    await down(THUMB, 195, 420);
    await untilPlayed(page, 'the slime is out', async () => (await farm(id)) === 'OneSlime', 30);
    await up(THUMB);
    await untilPlayed(page, 'the feed button', async () => (await buttons()).includes('shotButton'), 8);
  };
  // From the side of the pen that puts the next slime about three steps ahead, facing it, Feed
  // is tapped whenever it shows, until the pen holds plorts.
  const feed = async (id, cx, cz) => {
    await untilPlayed(page, `the pen ${id} holds plorts`, async () => {
      if ((await farm(id)) === 'Plort') return true;
      const [s] = await slimes(cx, cz);
      if (!s) {
        await play(page, 0.5);
        return false;
      }
      const me = await position();
      let stand;
      let best = Infinity;
      for (const c of [{ x: s.x, z: cz - 3.2 }, { x: s.x, z: cz + 3.2 }, { x: cx - 3.2, z: s.z }, { x: cx + 3.2, z: s.z }]) {
        const err = Math.abs(Math.hypot(c.x - s.x, c.z - s.z) - 3) + 0.15 * Math.hypot(c.x - me.x, c.z - me.z);
        if (err < best) [best, stand] = [err, c];
      }
      await walkTo(stand.x, stand.z, { within: 0.5, seconds: 8, keep: true });
      await face(s.x, s.z);
      if ((await buttons()).includes('shotButton')) {
        const b = await box('PlayCanvas/playButtons/shotButton');
        if (b) {
          await down(THUMB, b.cx, b.cy);
          await drawFrames(page, 3);
          await up(THUMB);
        }
      }
      await play(page, 1);
      return false;
    }, 150, { pollMs: 0 });
    await letGo();
  };
  // Vacuum, then round the fence facing the middle until the pen is empty.
  const vacuum = async (id, cx, cz) => {
    await tapWidget('PlayCanvas/playButtons/vacuumButton');
    const sides = [[0, -3.6], [3.6, 0], [0, 3.6], [-3.6, 0]];
    let n = 0;
    await untilPlayed(page, `the pen ${id} is empty`, async () => {
      if (!['Plort'].includes(await farm(id))) return true;
      const [x, z] = sides[n++ % sides.length];
      await walkTo(cx + x, cz + z, { within: 0.6, seconds: 8, keep: true });
      await face(cx, cz, 1.5);
      if ((await get('player.state')) !== 'vacuum' && (await buttons()).includes('vacuumButton')) {
        const b = await box('PlayCanvas/playButtons/vacuumButton');
        if (b) {
          await down(THUMB, b.cx, b.cy);
          await drawFrames(page, 3);
          await up(THUMB);
        }
      }
      return false;
    }, 90, { pollMs: 0 });
    await letGo();
  };
  // The arrow over a corral: walk into it and hatch its egg.
  const hatchAtArrow = async (id) => {
    await followArrow(`at the corral ${id}`, async () => (await buttons()).includes('hatchEggButton'), 40);
    await tapWidget('PlayCanvas/playButtons/hatchEggButton');
    await holdToHatch(id);
  };
  // The arrow over the shop marker: walk into it, then stay until the plorts are sold.
  const sellAtMarker = async (from) => {
    await followArrow('the shop marker is reached', async () => (await step()) !== from, 40);
    await untilPlayed(page, 'every plort sold', async () => (await get('GameManager.plortCount')).every((n) => n === 0), 30);
    await play(page, 1.5); // the last coins fly in
  };

  before(async () => {
    context = await session.context();
    page = await context.newPage();
    await allowFrameHold(page);
    await page.goto(`${session.url}?seed=5&render=plain`);
    await pageStarted(page);
    await holdFrames(page, FRAME_SECONDS);
    cdp = await context.newCDPSession(page);
  });
  after(() => context?.close());

  test('a new game starts with the arrow pointing at the shop plot; walking there buys it', async () => {
    await page.touchscreen.tap(195, 420);
    await untilPlayed(page, 'play starts', async () => (await get('GameManager.gameState')) === 'Playing', 3);
    await chooseAvatar(page);
    const g = await guide();
    assert.equal(g.step, 'OpenShop');
    assert.equal(g.target, 'Land 20/0');
    assert.ok((await exec({ cmd: 'scene' })).objects.some((o) => o.name === 'rotateObj'), 'the arrow is drawn');
    await push(1, 0);
    await play(page, 0.5);
    await shot('1-open-shop');
    await followArrow('the shop plot opens', async () => (await step()) !== 'OpenShop', 40);
    assert.equal(await step(), 'FirstHatch');
  });

  test('the first corral: hatch, feed, vacuum; then the arrow stands over the shop marker', async () => {
    await hatchAtArrow('0/0');
    assert.equal((await guide()).shown, false, 'the arrow keeps out of the way while the egg hatches');
    await feed('0/0', 0, 0);
    await vacuum('0/0', 0, 0);
    const g = await guide();
    assert.equal(g.step, 'Shop0');
    assert.ok(g.marker, 'a marker stands on the shop');
    assert.equal(g.shown, true);
    // Near the marker the arrow leaves the player's side and hovers over it, pointing down.
    // The market's own selling volume can take the sale before the marker is reached; then the
    // step has moved on and there is no marker left to hover over.
    const overMarker = async () => {
      const now = await guide();
      if (!now.marker) return (await step()) !== 'Shop0';
      const a = now.arrowPosition;
      return Math.abs(a[0] - now.marker[0]) < 0.01 && Math.abs(a[2] - now.marker[2]) < 0.01 && Math.abs(a[1] - now.marker[1] - 1) < 0.01;
    };
    // Stop inside the arrow's near range, as short of the stall as that allows.
    await walkTo(g.marker[0], g.marker[2], { within: 4, seconds: 30 });
    await untilPlayed(page, 'the arrow hovers over the marker', overMarker, 5);
    await drawFrames(page, 3);
    await shot('2-shop-marker');
    await sellAtMarker('Shop0');
    assert.equal(await step(), 'OpenLand');
  });

  test('the second plot and corral, the reroll the tutorial offers, the second sale', async () => {
    await followArrow('the second plot opens', async () => (await step()) !== 'OpenLand', 60);
    assert.equal(await step(), 'SecondHatch');
    await hatchAtArrow('0/20');
    await feed('0/20', 0, 20);
    await vacuum('0/20', 0, 20);
    // The emptied corral offers its reroll, which the tutorial does not let the player refuse
    // (stepping back into the corral opens the offer at once).
    const offer = async () => (await get('hud.panels')).filter((p) => p === 'rerollPanel' || p === 'tutorialRerollPanel');
    await untilPlayed(page, 'the reroll is offered', async () => (await offer()).length > 0, 10);
    if (!(await offer()).includes('rerollPanel')) await tapWidget('PlayCanvas/tutorialRerollPanel/rerollButton');
    assert.equal(await step(), 'Reroll');
    assert.equal(await box('PlayCanvas/closeRerollButton'), null, 'the offer cannot be closed');
    await tapWidget('PlayCanvas/rerollPanel/rerollButtonImage');
    await holdToHatch('0/20');
    assert.equal(await get('farms.0/20.slimeType'), 1, 'the reroll gave the next kind');
    await feed('0/20', 0, 20);
    await vacuum('0/20', 0, 20);
    assert.equal(await step(), 'Shop1');
    await sellAtMarker('Shop1');
    assert.equal(await step(), 'OpenUpLand');
  });

  test('the upper plot, then the barn, where the free hire ends the tutorial', async () => {
    // Back over the start plot first: the straight way from the shop skirts the closed plot
    // north of it, whose edge a page drawing few frames has let the player fall from.
    await walkTo(5, 5, { within: 1 });
    await followArrow('the upper plot opens', async () => (await step()) !== 'OpenUpLand', 60);
    assert.equal(await step(), 'GoToBarn');
    await push(0, 1);
    await play(page, 0.5);
    await shot('3-go-to-barn');
    await followArrow('the barn panel opens', async () => (await get('barns.1.panelOpen')) === true, 40);
    await tapWidget('PlayCanvas/barnPanel/card/freePanel');
    await untilPlayed(page, 'the guide is gone', async () => (await guide()) === null, 3);
    assert.equal(await get('GameManager.tutorialState'), 9);
    assert.ok(!(await exec({ cmd: 'scene' })).objects.some((o) => o.name === 'rotateObj'), 'no arrow is drawn');
    assert.equal((await exec({ cmd: 'prefs', key: 'DoneTutorial' })).value, 1);
  });
});

// Plays the built page as a phone player does, with touches only: start, steer the on-screen
// stick, pay for a plot, hatch, feed, vacuum, sell, play on to the tool shop's plot and the first
// tool upgrade (a picture at each goal, the game minutes each took printed), and find the ranch
// kept after a reload. While the player stands turning in the pen, the page runs more game frames
// per drawn one, so the minutes of play take less of the wall clock.
// `window.mirelot.exec` only reads state (positions, prices, coins) and checks the results.
import { mkdirSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { pageStarted } from '../scripts/gameClock.mjs';
import { STICK, THUMB, openPhone } from '../scripts/phone.mjs';
import { ARTIFACTS as artifacts, useBrowser } from '../scripts/pageDriver.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';

const TRACE = !!process.env.MIRELOT_PLAY_TRACE;
// game frames per drawn frame while the player stands turning in the rounds after the first sale
const SPEED = Number(process.env.MIRELOT_PLAY_SPEED || 4);

const session = useBrowser();

const TOOL_PLOT = '20/20'; // the tool shop's plot, north of the market
const TOOL_PANEL = 'PlayCanvas/toolShopPanel/';

// The game minutes since the first tap at which a goal was reached.
async function goal(phone, name) {
  phone.goals ??= {};
  phone.goals[name] = ((await phone.probe()).time - phone.playFrom) / 60;
}

// At the first corral, tap Hatch and hold the screen until the egg hatches. `first` checks the
// hint and takes the pictures of the first time.
async function hatch(phone, { first = false } = {}) {
  // beside the pen's middle, where the egg lies and the slime comes out
  await phone.walkTo(0, -1.6, { within: 0.8 });
  const shown = await phone.untilPlayed(
    'the hatch or egg button',
    async () => !(await phone.answerOffers()) && (await phone.buttons()).find((b) => b === 'hatchEggButton' || b === 'placeEggButton'),
    5,
  );
  if (shown === 'placeEggButton') {
    // an emptied pen takes a new egg with a tap, and it hatches by itself
    await phone.tapWidget('PlayCanvas/playButtons/placeEggButton');
    await phone.untilPlayed('the slime is out', async () => (await phone.get('farms.0/0.farmStateName')) === 'OneSlime', 20);
    await phone.untilPlayed('the feed button', async () => (await phone.buttons()).includes('shotButton'), 5);
    return;
  }
  if (first) await phone.screenshot('at-the-corral');
  const button = await phone.box('PlayCanvas/playButtons/hatchEggButton');
  await phone.tap(THUMB, button.cx, button.cy);
  await phone.untilPlayed('gameState Hatch', async () => (await phone.get('GameManager.gameState')) === 'Hatch', 3);
  if (first) {
    assert.ok((await phone.get('hud.panels')).includes('hatchPanel'), 'the hint to hold shows');
    // hold, let go (the egg waits and the hint comes back), hold again to the end
    await phone.down(THUMB, button.cx, button.cy);
    await phone.play(0.5);
    assert.ok(!(await phone.get('hud.panels')).includes('hatchPanel'), 'holding hides the hint');
    await phone.screenshot('hatching');
    await phone.up(THUMB);
    await phone.play(0.3);
    assert.ok((await phone.get('hud.panels')).includes('hatchPanel'), 'letting go shows the hint again');
  }
  await phone.down(THUMB, button.cx, button.cy);
  await phone.untilPlayed('the slime is out', async () => (await phone.get('farms.0/0.farmStateName')) === 'OneSlime', 20);
  await phone.up(THUMB);
  await phone.untilPlayed('play goes on', async () => (await phone.get('GameManager.gameState')) === 'Playing', 5);
  await phone.untilPlayed('the feed button', async () => (await phone.buttons()).includes('shotButton'), 5);
}

// One thumb aims with the stick while the other taps Feed, until the pen is full of plorts.
// `first` checks the aim from the south fence and takes the picture of it.
async function feed(phone, { first = false } = {}) {
  if (first) {
    // The middle of the south fence: outside the pen, still inside the corral, where its buttons
    // show. A push too small to walk turns the player to face the pen; carrots fly that way.
    const fence = await phone.walkTo(-0.3, -3.4, { within: { x: 1, z: 0.55 }, keepHeld: true });
    assert.ok(fence.z < -2.7 && Math.abs(fence.x) < 2.6, `at the south fence: ${JSON.stringify(fence)}`);
    assert.equal(await phone.get('player.farm'), 'Farm 0/0');
    await phone.face(-0.3, 0);
    const aimed = await phone.position();
    const look = await phone.facing();
    assert.ok(look.z > 0.95, `the player faces the pen: ${JSON.stringify(look)}`);
    const button = await phone.untilPlayed('the feed button', () => phone.box('PlayCanvas/playButtons/shotButton'), 5);
    await phone.tap(THUMB, button.cx, button.cy);
    assert.equal(await phone.get('player.state'), 'shot', 'a tap with the other thumb feeds');
    assert.ok(phone.fingers.has(STICK));
    await phone.play(0.5);
    const still = await phone.position();
    assert.ok(Math.hypot(still.x - aimed.x, still.z - aimed.z) < 0.2, 'a push inside the dead zone only turns');
    await phone.screenshot('feeding');
  }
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
}

// Vacuum, then walking round the fence pulls the plorts in.
async function vacuum(phone, { first = false } = {}) {
  const plorts = await phone.get('farms.0/0.live.plorts');
  const before = await phone.get('GameManager.plortCount.0');
  if ((await phone.get('player.state')) !== 'vacuum') {
    // the burst may have dropped a gift slime on the player, whose offer hides the buttons
    await phone.untilPlayed('the vacuum button', async () => !(await phone.answerOffers()) && (await phone.buttons()).includes('vacuumButton'), 10);
    await phone.tapWidget('PlayCanvas/playButtons/vacuumButton');
    assert.equal(await phone.get('player.state'), 'vacuum');
  }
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
      await phone.answerOffers();
      const [x, z] = sides[n++ % sides.length];
      await phone.walkTo(x, z, { within: x === 0 ? { x: 1.2, z: 0.4 } : { x: 0.4, z: 1.2 }, seconds: 10, keepHeld: true });
      await phone.face(0, 0, 1.5);
      if (n === 1 && first) await phone.screenshot('vacuuming');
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
  await phone.answerOffers();
  assert.equal(await phone.get('GameManager.plortCount.0'), before + plorts, 'every plort is in the tank');
  await phone.untilPlayed('the pen is empty', async () => (await phone.get('farms.0/0.farmStateName')) === 'NoEgg', 5);
}

// Out of the pen to the east, then on to the market: the plorts sell and coins rise.
async function sell(phone) {
  const coins = await phone.get('GameManager.playerCoin');
  const carried = await phone.get('GameManager.plortCount.0');
  assert.ok(carried > 0);
  // out of the pen to the east, then on to the market on the plot bought before, in front of the
  // stall's posts (a line through z 0 runs into its front left one)
  await phone.walkTo(3, 0, { within: 1 });
  await phone.walkTo(19, -1.2, { within: 1, seconds: 30, keepHeld: true });
  await phone.push(0, 0);
  await phone.untilPlayed('standing at the market', async () => (await phone.get('player.shop')) === 'Market 20/0', 3);
  await phone.untilPlayed('plorts sold', async () => (await phone.get('GameManager.plortCount.0')) === 0, 30, 250);
  await phone.stickUp();
  await phone.untilPlayed('coins rise', async () => (await phone.get('GameManager.playerCoin')) > coins, 10, 250);
}

// What the traces say when a way of playing does not get on.
async function stuck(phone) {
  const [farm, player, buttons, panels] = await Promise.all(['farms.0/0', 'player', 'hud.buttons', 'hud.panels'].map((p) => phone.get(p)));
  return JSON.stringify({ farm: farm.farmStateName, live: farm.live, player: { at: player.position, state: player.state }, buttons, panels });
}

// Turns on the spot beside the pen's middle, a quarter of a turn at a time, tapping `button`
// whenever it shows, until `done`: from there the carrots and the whirl reach every corner.
// The page plays faster meanwhile: standing and turning needs no quick steering.
async function turnRound(phone, button, done, seconds) {
  await phone.page.evaluate((k) => (window.mirelot.speed = k), SPEED);
  let n = 0;
  try {
    await phone.untilPlayed(
      `${button} round the pen`,
      async () => {
        if (await done()) return true;
        if (await phone.answerOffers()) return false;
        const a = (n++ * Math.PI) / 2;
        const p = await phone.position();
        await phone.face(p.x + Math.sin(a), p.z + Math.cos(a), 0.6);
        if ((await phone.buttons()).includes(button)) await phone.tapWidget(`PlayCanvas/playButtons/${button}`);
        return false;
      },
      seconds,
      0,
    );
  } finally {
    await phone.page.evaluate(() => (window.mirelot.speed = 1));
  }
  await phone.push(0, 0);
  await phone.stickUp();
}

// A round at the first corral as a player plays it once the moves are known: a new egg, then
// feeding and vacuuming from the middle of the pen, turning round, and the plorts to the market.
async function round_(phone) {
  await hatch(phone);
  const state = () => phone.get('farms.0/0.farmStateName');
  // Turning feeds most rounds; when the slimes keep out of reach, aim at them one by one.
  try {
    await turnRound(phone, 'shotButton', async () => (await state()) === 'Plort', 45);
  } catch (e) {
    if (TRACE) console.log(`turning fed too slowly: ${await stuck(phone)}; aiming`);
    if ((await state()) !== 'Plort') await feed(phone);
  }
  const before = await phone.get('GameManager.plortCount.0');
  await phone.untilPlayed('the vacuum button', async () => !(await phone.answerOffers()) && (await phone.buttons()).includes('vacuumButton'), 10);
  // Turning sweeps most pens; what it leaves, a walk round the fence pulls in.
  try {
    await turnRound(phone, 'vacuumButton', async () => (await state()) === 'NoEgg', 30);
  } catch (e) {
    if (TRACE) console.log(`turning vacuumed too slowly: ${await stuck(phone)}`);
    // the pen may have emptied while the time ran out
    if ((await state()) !== 'NoEgg') await vacuum(phone);
  }
  assert.ok((await phone.get('GameManager.plortCount.0')) > before, 'plorts in the tank');
  await sell(phone);
}

// Walks into the tool shop (its panel opens), runs `inside` and taps the panel's close button.
async function visitToolShop(phone, shop, inside) {
  await phone.walkTo(shop.position[0], shop.position[2] - 6, { within: 1.5, seconds: 30 });
  // straight on through the door until the panel shows
  await phone.stickDown();
  await phone.push(0, 1);
  await phone.untilPlayed('the tool shop panel', async () => (await phone.get('hud.panels')).includes('toolShopPanel'), 5);
  await phone.push(0, 0);
  await phone.stickUp();
  const result = await inside();
  await phone.tapWidget(TOOL_PANEL + 'closeButton');
  await phone.untilPlayed('the panel closes', async () => !(await phone.get('hud.panels')).includes('toolShopPanel'), 3);
  // out of the door, so the next visit walks in again
  await phone.walkTo(shop.position[0], shop.position[2] - 7, { within: 1.5, seconds: 15 });
  return result;
}

before(() => {
  mkdirSync(artifacts, { recursive: true });
  // this run's pictures only: they are numbered in the order taken
  for (const f of readdirSync(artifacts)) if (/^play-\d+-.*\.png$/.test(f)) rmSync(join(artifacts, f));
});

describe('a first game played with two thumbs', { concurrency: false }, () => {
  let context;
  let phone;
  before(async () => {
    context = await session.context();
    // what is drawn does not matter here, only what the game does: the plain, faster look
    phone = await openPhone(context, session.url + '?seed=7&render=plain', { artifacts });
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
    // The tutorial guide is not part of this run (its own test follows its arrow by touches):
    // end it, as a player past it would stand. The guide holds back the tool shop's plot.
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
    await phone.screenshot('first-plot');
    await goal(phone, 'first plot');
  });

  test('back at the corral, tap Hatch and hold the screen until the egg hatches', async () => {
    await hatch(phone, { first: true });
    await phone.screenshot('hatched');
    await goal(phone, 'first hatch');
  });

  test('one thumb aims with the stick while the other taps Feed, until the pen is full of plorts', async () => {
    await feed(phone, { first: true });
    assert.equal(await phone.get('farms.0/0.live.plorts'), 16, 'four small slimes, four plorts each');
    await phone.screenshot('plorts');
  });

  test('Vacuum, then walking round the fence pulls the plorts in', async () => {
    await vacuum(phone, { first: true });
  });

  test('at the market the plorts sell and coins rise', async () => {
    await sell(phone);
    await phone.screenshot('sold');
    await goal(phone, 'first sale');
    assert.deepEqual(phone.errors, []);
  });

  // One more round at the first corral as a newcomer plays on: a new egg, then feeding and
  // vacuuming by turning round in the pen, and the plorts to the market. The pace of the rounds
  // after it is the native pace test's (bot games, tests/cli/pace_test.cpp): here the coins for the
  // tool shop's plot and its first upgrade are given, and both are still bought by touch.
  test('another round at the corral, then the tool shop\'s plot paid by walking into it', async () => {
    const lands = await phone.get('lands');
    const index = lands.findIndex((l) => l.id === TOOL_PLOT);
    assert.ok(index >= 0);
    await round_(phone);
    const plot = await phone.get(`lands.${index}`);
    assert.equal(plot.status, 'forSale');
    await phone.exec({ cmd: 'set', path: 'GameManager.playerCoin', value: plot.currentPrice + 10 });
    // from the market north into the plot: it takes the coins one by one (its edge: a plot for
    // sale is no ground to walk on, its purchase volume reaches past it)
    await phone.walkTo(plot.x, plot.z - 10.4, { within: { x: 3, z: 0.8 }, seconds: 30, keepHeld: true });
    await phone.untilPlayed('the plot opens', async () => (await phone.get(`lands.${index}.status`)) === 'open', 30, 250);
    await phone.push(0, 0);
    await phone.stickUp();
    await phone.untilPlayed('the tool shop stands', () => phone.drawnNamed(`ToolShop ${TOOL_PLOT}`), 5);
    await phone.screenshot('tool-shop-plot');
    await goal(phone, 'tool shop plot');
  });

  test('the first tool upgrade, bought in the tool shop with a tap', async () => {
    const shop = await phone.drawnNamed(`ToolShop ${TOOL_PLOT}`);
    // its price, read off the panel on a first visit
    const price = await visitToolShop(phone, shop, async () => Number((await phone.exec({ cmd: 'text', widget: TOOL_PANEL + 'upgradeButton/priceText' })).text));
    assert.ok(price > 0, `the first upgrade costs ${price}`);
    // coins pay only when there are more than the price
    await phone.exec({ cmd: 'set', path: 'GameManager.playerCoin', value: price + 1 });
    await visitToolShop(phone, shop, async () => {
      await phone.tapWidget(TOOL_PANEL + 'upgradeButton');
      await phone.untilPlayed('tool level 1', async () => (await phone.get('GameManager.toolLevel')) === 1, 3);
      await phone.screenshot('first-tool-upgrade');
      await goal(phone, 'first tool upgrade');
    });
    assert.ok((await phone.get('GameManager.playerCoin')) < price, 'the upgrade took its price');
    const m = phone.goals;
    console.log(`# game minutes after the first tap: ${Object.entries(m).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(', ')}`);
    assert.ok(m['first sale'] <= 2.5, `first sale at ${m['first sale'].toFixed(1)} game minutes`);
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

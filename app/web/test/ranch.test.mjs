// The finished ranch in the built page on a phone (390x844): a barn with a hired worker at work,
// the barn panel, the minimap's overhead view and the pet fairy following the player. The game
// is set up through `window.mirelot.exec`; every wait counts game frames.
import { join } from 'node:path';
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';
import { ANSWERS } from '../scripts/phone.mjs';
import { pageStarted } from '../scripts/gameClock.mjs';
import { ARTIFACTS, OUTER, useBrowser } from '../scripts/pageDriver.mjs';

const BARN = 'PlayCanvas/barnPanel/';
const session = useBrowser();

let page;
let errors;
let exec, get, set, seconds, drawn;
// The panels the game opens by itself over the ranch, answered as the play test's phone does,
// except that the day's login reward is taken first (its panel closes once the coins have flown).
const SELF_OPENED = { ...ANSWERS, loginRewardPanel: ['content/receiveButton', ...ANSWERS.loginRewardPanel] };
async function answerPanels() {
  const press = (widget) => page.evaluate((w) => window.mirelot.exec({ cmd: 'click', widget: w }), widget);
  for (let t = 0; t < 10; t += 0.5) {
    const open = (await get('hud.panels')).filter((p) => p in SELF_OPENED);
    if (!open.length) return;
    for (const p of open) for (const b of SELF_OPENED[p]) if ((await press(`PlayCanvas/${p}/${b}`)).ok) break;
    await seconds(0.5);
  }
  assert.fail(`these panels stay open: ${JSON.stringify(await get('hud.panels'))}`);
}
async function shot(name) {
  await answerPanels();
  await drawn();
  // a picture of the ranch, not of a panel the game opened over it
  const panels = await get('hud.panels');
  for (const p of ['avatarSelectionPanel', ...Object.keys(SELF_OPENED)]) assert.ok(!panels.includes(p), `${name}: ${p} is open`);
  await page.screenshot({ path: join(ARTIFACTS, `ranch-${name}.png`) });
}
async function landIndex(id) {
  const lands = await get('LandData.landInfos');
  const i = lands.findIndex((l) => l.landIndex.id === id);
  assert.ok(i >= 0, `plot ${id}`);
  return i;
}

before(async () => {
  ({ page, errors, exec, get, set, seconds, drawn } = await session.openGame('?seed=11'));
  // The corral 0/20 and the first barn's plot 0/40 open, the corral's kind hatched; kept through
  // the next autosave and a reload, so the scene is built with them as a returning player's is.
  for (const id of ['0/20', '0/40']) {
    const i = await landIndex(id);
    await set(`LandData.landInfos.${i}.landIndex.currentPrice`, 0);
    await set(`LandData.landInfos.${i}.landIndex.currentRock`, 0);
  }
  await set('SlimeData.slimeInfos.0.isHatched', true);
  const saved = async () => {
    const saves = await get('SaveManager.saveCount');
    for (let i = 0; i < 10 && (await get('SaveManager.saveCount')) === saves; i++) await exec({ cmd: 'frames', n: 60 });
  };
  await saved();
  // the corral past its first hatch and empty, waiting for an egg: a worker's job
  const farms = await get('FarmData.farmInfos');
  const f = farms.findIndex((r) => r.farmId === '0/20');
  assert.ok(f >= 0, 'the corral 0/20 has its record');
  await set(`FarmData.farmInfos.${f}.farmState`, 1);
  await saved();
  await page.reload();
  await pageStarted(page);
  await exec({ cmd: 'tap' });
  await exec({ cmd: 'frames', n: 3 });
  await chooseAvatar(page); // a first game asks for one, and its panel would cover the ranch
  await exec({ cmd: 'tutorial', op: 'finish' }); // and its guide's arrow would point across the pictures
  await exec({ cmd: 'frames', n: 3 });
  await answerPanels();
  assert.equal((await get('farms.0/20')).farmStateName, 'NoEgg');
});

describe('the ranch on a phone', () => {
  test('walking into the barn opens its panel; a worker is hired with coins', OUTER, async () => {
    await set('GameManager.playerCoin', 1000);
    await exec({ cmd: 'teleport', x: 0, z: 30 });
    await seconds(0.2);
    await exec({ cmd: 'teleport', x: 0, z: 42 });
    await seconds(0.3);
    assert.equal(await get('barns.1.panelOpen'), true);
    await exec({ cmd: 'click', widget: BARN + 'card/workerRow0/upgradeWorkerButton' });
    await seconds(0.1);
    assert.equal(await get('barns.1.levelWorker.0'), 1);
    assert.equal((await exec({ cmd: 'text', widget: BARN + 'card/workerRow0/workersLevel' })).text, 'Level 1');
    await shot('barn-panel');
    const card = await page.locator(`[data-path="${BARN}card"]`).boundingBox();
    assert.ok(card && card.width > 200 && card.width <= 390, JSON.stringify(card));
  });

  test('the hired worker walks to its corral and works it', OUTER, async () => {
    await exec({ cmd: 'click', widget: BARN + 'barnUI/closeButton' });
    // stand beside its path from the barn door (z 41) to the corral (z 20), where the camera sees it
    await exec({ cmd: 'teleport', x: 3, z: 31 });
    // the page runs the game on its own frames too: catch the worker halfway
    let worker = null;
    for (let i = 0; i < 120; i++) {
      worker = await get('barns.1.workers.0');
      if (worker.workerState === 'MoveToFarm' && worker.position[2] < 38) break;
      await exec({ cmd: 'frames', n: 6 });
    }
    assert.equal(worker.workerState, 'MoveToFarm');
    // a step ahead of it on its way, so it walks towards the player in the picture
    await exec({ cmd: 'teleport', x: worker.position[0] + 2.5, z: worker.position[2] - 4 });
    await shot('barn-worker');
    // later it runs the corral: egg, carrots, vacuum
    const seen = new Set();
    for (let i = 0; i < 80 && !seen.has('FeedCarrot'); i++) {
      await seconds(0.5);
      seen.add(await get('barns.1.workers.0.workerState'));
    }
    assert.ok(seen.has('FeedCarrot'), [...seen].join(','));
    // outside the corral's near fence, so the camera looks over the player into the pen
    const corral = (await get('farms.0/20')).position;
    await exec({ cmd: 'teleport', x: corral[0] + 1, z: corral[2] - 7.5 });
    await shot('worker-feeding');
  });

  test('the pet fairy follows the player', OUTER, async () => {
    assert.equal(await get('fairy.pink'), true);
    await exec({ cmd: 'walk_to', x: -6, z: 6, within: 0.5 });
    await seconds(1.5);
    const fairy = await get('fairy');
    const me = await get('player.position');
    assert.equal(fairy.shown, true);
    assert.ok(Math.hypot(fairy.position[0] - me[0], fairy.position[2] - me[2]) < 8, JSON.stringify({ fairy, me }));
    await shot('fairy');
  });

  test('the map button opens the overhead view of the plots', OUTER, async () => {
    await exec({ cmd: 'click', widget: 'PlayCanvas/minimapButton' });
    await exec({ cmd: 'frames', n: 2 });
    const map = await get('minimap');
    assert.equal(map.open, true);
    assert.equal(map.tiles['0/40'].tile, 'minimap_open');
    const m0 = await page.evaluate(() => window.mirelot.mapFrames());
    await page.waitForFunction((m) => window.mirelot.mapFrames() >= m + 3, m0, OUTER);
    // the overhead picture holds the tiles' colours, not one flat fill
    const colours = await page.evaluate(() => {
      const c = document.querySelector('canvas.overhead-map');
      if (!c) return 0;
      const px = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4 * 97) seen.add((px[i] >> 4) | ((px[i + 1] >> 4) << 4) | ((px[i + 2] >> 4) << 8));
      return seen.size;
    });
    assert.ok(colours >= 4, `${colours} colours in the overhead view`);
    await shot('minimap');
    await exec({ cmd: 'click', widget: 'PlayCanvas/minimapPanel/closeButton' });
    assert.equal((await get('minimap')).open, false);
  });

  test('near the barn its board shows how full it is, kind by kind', OUTER, async () => {
    const records = await get('BarnData.barnInfos');
    const i = records.findIndex((r) => r.barnID === 1);
    await set(`BarnData.barnInfos.${i}.plortInBarn.0`, 20);
    await exec({ cmd: 'teleport', x: 2, z: 30 });
    await seconds(0.3);
    await exec({ cmd: 'teleport', x: 2, z: 35 });
    await seconds(0.3);
    const barn = await get('barns.1');
    assert.equal(barn.board, true);
    assert.equal(barn.slimePercents[0], `${Math.trunc((20 / barn.capacity[0]) * 100)}%`);
    const boardDrawn = async () => (await exec({ cmd: 'scene' })).objects.some((o) => o.style?.includes('barn_board'));
    await answerPanels();
    assert.ok(await boardDrawn(), 'the board is drawn, a passing notice or not');
    // a notice (the gift slime's, a level) passes in a few seconds; the picture shows the board clear
    for (let t = 0; t < 6 && (await exec({ cmd: 'ui', widget: 'PlayCanvas/noticeCard' })).widget.active !== false; t += 0.5) await seconds(0.5);
    assert.ok(await boardDrawn());
    await shot('barn-board');
    assert.deepEqual(errors, []);
  });
});

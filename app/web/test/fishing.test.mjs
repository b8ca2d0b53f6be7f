// Fishing in the built page on a phone (390x844), by real touches: walk from the first corral
// to the bridge, tap the fishing button, reel the fish in by tapping fast, take the catch. The
// pictures are of the school under the water, the line and hook, and the fishing panel. Every
// wait counts game frames.
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { holdFrames, pageStarted, releaseFrames } from '../scripts/gameClock.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';
import { ARTIFACTS as artifacts, useBrowser } from '../scripts/pageDriver.mjs';
import { Phone, THUMB } from '../scripts/phone.mjs';

// From the first corral west along the beach, then onto the bridge between the beach and the
// fish shop's plot.
const WAY = [[-30, 0], [-46, 2], [-47, 10], [-54, 10]];

const session = useBrowser();
let page;
let phone;
let errors;
let exec, get, until;

before(async () => {
  let context;
  ({ context, page, errors, exec, get, until } = await session.openGame('?seed=3', { hold: true })); // the reeling is tapped on a held page
  // A returning player: past the tutorial, the way to the bridge and the fish shop's plot open,
  // kept through an autosave and a reload so the scene is built with them.
  await exec({ cmd: 'prefs', key: 'DoneTutorial', value: 1 });
  const lands = await get('LandData.landInfos');
  for (const id of ['-20/0', '-40/0', '-20/20', '-40/20']) {
    const i = lands.findIndex((l) => l.landIndex.id === id);
    assert.ok(i >= 0, id);
    await exec({ cmd: 'set', path: `LandData.landInfos.${i}.landIndex.currentPrice`, value: 0 });
    await exec({ cmd: 'set', path: `LandData.landInfos.${i}.landIndex.currentRock`, value: 0 });
  }
  await exec({ cmd: 'save' });
  await page.reload();
  await pageStarted(page);
  phone = new Phone(page, await context.newCDPSession(page), { shots: 'fishing', artifacts });
  await phone.tap(THUMB, 195, 500); // the first tap starts play
  await chooseAvatar(page);
});

describe('fishing on a phone', () => {
  test('walk to the bridge, cast, reel a fish in by fast taps and take the catch', { timeout: 600000 }, async () => {
    assert.equal(await get('fishing.shopOpen'), true);
    // The bridge rests a while after the game starts: that wait is skipped.
    await exec({ cmd: 'set', path: 'fishing.nextTime', value: 0 });
    await until('fishing.ready', true, 5);
    for (const [x, z] of WAY) {
      const at = await phone.walkTo(x, z, { within: 1.2, seconds: 25 });
      assert.ok(at.arrived, `stopped at ${at.x.toFixed(1)},${at.z.toFixed(1)} on the way to ${x},${z}`);
    }
    await phone.untilPlayed('the fishing button', () => phone.box('PlayCanvas/fishingButton'), 3);
    assert.equal(await get('fishing.sign'), 'Ready');
    assert.equal(await get('fishing.signShown'), true);
    await phone.drawn();
    await phone.screenshot('bridge-ready');

    await phone.tapWidget('PlayCanvas/fishingButton');
    assert.equal(await get('GameManager.gameState'), 'Fish');
    assert.equal(await get('fishing.panel.open'), true);
    // the walk to the end of the bridge, the cast and the bite
    await phone.untilPlayed('a fish on the hook', async () => (await get('fishing.hook.state')) === 'FishBaited', 15);
    const fishing = await get('fishing');
    assert.equal(fishing.flock.isActive, true);
    assert.equal(fishing.flock.units.filter((u) => u.shown).length, 6);
    assert.equal(fishing.line.shown, true);
    assert.equal(await get('camera.shot'), 'vcam5_2');

    await holdFrames(page, 1 / 60);
    // A second without a tap: the meter stays at 0 and the hint asks for taps.
    await phone.play(1);
    assert.equal(await get('fishing.hook.percent'), 0);
    assert.equal(await get('fishing.panel.handShown'), true);
    await phone.screenshot('school-line-hook');
    // Fast taps on the water, a tenth of a second apart, until the fish comes out.
    let taps = 0;
    while ((await get('fishing.hook.state')) === 'FishBaited') {
      assert.ok(taps++ < 80, `still reeling after ${taps} taps: ${JSON.stringify(await get('fishing.hook'))}`);
      await phone.tap(THUMB, 195, 330);
    }
    assert.ok(taps > 5, `landed after ${taps} taps`);
    await phone.untilPlayed('the catch on the bridge', async () => (await get('fishing.panel.offerShown')) === true, 5);
    await phone.play(0.5);
    await phone.screenshot('fishing-panel');
    await releaseFrames(page);
    const caught = (await get('fishing.flock.units')).filter((u) => u.state === 'Caught');
    assert.equal(caught.length, 1);

    // Closing pays the catch: a plort of the fish's kind and, below the day's allowance, three rock.
    const kind = caught[0].kind;
    const plorts = await get(`GameManager.plortCount.${kind}`);
    const rock = await get('GameManager.playerRock');
    await phone.tapWidget('PlayCanvas/fishingPanel/closeFishingButton');
    assert.equal(await get('GameManager.gameState'), 'Playing');
    assert.equal(await get(`GameManager.plortCount.${kind}`), plorts + 1);
    assert.equal(await get('GameManager.playerRock'), rock + 3);
    assert.equal(await get('fishing.flock.isActive'), false);
    await phone.play(1.5);
    assert.equal(await get('fishing.flock.decorShown'), true);
    assert.notEqual(await get('fishing.sign'), 'Ready');
    assert.deepEqual(errors, []);
  });
});

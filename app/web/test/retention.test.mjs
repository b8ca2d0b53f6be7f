// What brings a player back, in the built page on a phone (390x844): the login-reward panel and
// the mission panel, each shown by the game's own rules and screenshotted in one page load. The
// game is set up through `window.mirelot.exec`; every wait counts game frames.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { ARTIFACTS as artifacts, OUTER, useBrowser } from '../scripts/pageDriver.mjs';
import { drawFrames, holdFrames, pageStarted, playSceneReady, releaseFrames, untilPlayed } from '../scripts/gameClock.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const session = useBrowser();
let baseUrl;
let page;
let errors;
let exec, get, until, drawn;

const set = (path, value) => exec({ cmd: 'set', path, value });
const seconds = (s) => exec({ cmd: 'seconds', s });
async function shot(name) {
  await drawn();
  assert.ok(await page.evaluate(playSceneReady), `${name}: the loading screen is up`);
  await page.screenshot({ path: join(artifacts, `${name}.png`) });
}
// The box the page draws a widget in, in CSS pixels.
const box = (path) => page.locator(`[data-path="${path}"]`).boundingBox();
// A finger on the middle of a widget as the page draws it.
async function touch(path) {
  const b = await box(path);
  assert.ok(b, `${path} is drawn`);
  await page.touchscreen.tap(b.x + b.width / 2, b.y + b.height / 2);
  await exec({ cmd: 'frames', n: 3 });
}
const panels = async () => (await get('hud.panels')) ?? [];
// The prompts that open by themselves and hold the next panel back (the rate prompt at level 4, a
// connection note while the services are slow), closed as a player would.
async function answerPrompts() {
  for (const p of ['ratePanel', 'noWifiPanel'])
    if ((await panels()).includes(p)) await exec({ cmd: 'click', widget: `PlayCanvas/${p}/closeButton` });
  await exec({ cmd: 'frames', n: 2 });
}

before(async () => {
  // the chest's shower is photographed on a held page
  ({ page, errors, exec, get, until, drawn } = await session.openGame('?seed=5', { hold: true }));
  baseUrl = session.url;
  await exec({ cmd: 'tap' });
  await exec({ cmd: 'frames', n: 3 });
  await chooseAvatar(page); // a first game asks for one; its choice is kept through the reload below
  // A player past the tutorial and the HUD's coin threshold.
  await set('GameManager.tutorialState', 9);
  await set('GameManager.playerAllCoin', 6000);
  // Those coins raise the level past the rate prompt's: it and any connection note answered first.
  await seconds(3);
  await answerPrompts();
});

describe('coming back on a phone', () => {
  test('the login reward opens by itself with the first day ready and pays it', OUTER, async () => {
    await exec({ cmd: 'timers', op: 'StartCheckLoginReward' });
    await seconds(0.2);
    const login = await get('loginReward');
    assert.equal(login.panelOpen, true, JSON.stringify(login));
    assert.equal(login.receiveShown, true);
    const card = await box('PlayCanvas/loginRewardPanel/content/card');
    assert.ok(card && card.width > 250 && card.x >= 0 && card.x + card.width <= 390, JSON.stringify(card));
    const receive = await box('PlayCanvas/loginRewardPanel/content/receiveButton');
    assert.ok(receive && receive.y + receive.height <= 844, JSON.stringify(receive));
    // the pet fairy, drawn by the page's second renderer into its box on the card
    assert.equal(login.petShown, true);
    const pet = await box('PlayCanvas/loginRewardPanel/petShowCam');
    assert.ok(pet && pet.x >= card.x && pet.x + pet.width <= card.x + card.width && pet.y >= 0, JSON.stringify(pet));
    const previews = await page.evaluate(() => window.mirelot.previewFrames());
    await drawn();
    assert.ok((await page.evaluate(() => window.mirelot.previewFrames())) > previews, 'the pet view is drawn');
    await shot('login-reward');
    const coins = await get('GameManager.playerCoin');
    await exec({ cmd: 'click', widget: 'PlayCanvas/loginRewardPanel/content/receiveButton' });
    await seconds(5);
    assert.equal(await get('GameManager.currentReward'), 1);
    const ladder = JSON.parse(readFileSync(join(here, '../../content/RewardData.json'), 'utf8'));
    assert.equal((await get('GameManager.playerCoin')) - coins, ladder.rewardInfos[0].coinCount);
    assert.equal(await get('loginReward.panelOpen'), false);
    assert.equal(await get('loginReward.petShown'), false);
  });

  test('the mission button opens the current mission with its countdown and reward', OUTER, async () => {
    await answerPrompts(); // the login reward's coins reached level 4
    const m = await exec({ cmd: 'missions', op: 'InitializeDate' });
    assert.equal(m.missions.isInitialized, true, JSON.stringify(m));
    await exec({ cmd: 'missions', op: 'CheckMissionPanelIsReady' });
    // the first time the panel opens by itself; closed, the button opens it again
    assert.equal(await get('missions.panelOpen'), true);
    const i = await get('missions.currentMission');
    await seconds(1);
    await exec({ cmd: 'click', widget: `PlayCanvas/missionPanel/mission${i}/closeButton` });
    assert.equal(await get('missions.panelOpen'), false);
    await exec({ cmd: 'click', widget: 'PlayCanvas/missionButton' });
    await seconds(1);
    const page0 = `PlayCanvas/missionPanel/mission${i}/`;
    assert.match((await exec({ cmd: 'text', widget: page0 + 'countDownText' })).text, /^\d\d:\d\d:\d\d:\d\d$/);
    assert.match((await exec({ cmd: 'text', widget: page0 + 'countText' })).text, /^\d+\/\d+$/);
    const card = await box(page0 + 'card');
    assert.ok(card && card.width > 250 && card.x >= 0 && card.x + card.width <= 390, JSON.stringify(card));
    await shot('mission-panel');
    // short of its target the claim is grey, and a tap on it says what is left
    const claim = await exec({ cmd: 'ui', widget: page0 + 'claimButton' });
    assert.equal(claim.widget.sprite, 'mission_claim_locked', JSON.stringify(claim.widget));
    assert.ok(await page.locator(`[data-path="${page0}claimButton"].locked`).count(), 'drawn flat and grey');
    await touch(page0 + 'claimButton');
    const [have, need] = (await exec({ cmd: 'text', widget: page0 + 'countText' })).text.split('/').map(Number);
    assert.equal((await exec({ cmd: 'text', widget: page0 + 'leftText' })).text, `${need - have} more to sell`);
    await shot('mission-claim-locked');
    await exec({ cmd: 'click', widget: page0 + 'closeButton' });
  });

  test('a claimed mission sends its coins and gems across the screen into the counters', OUTER, async () => {
    const i = await get('missions.currentMission');
    const missions = JSON.parse(readFileSync(join(here, '../../content/MissionData.json'), 'utf8')).missionInfos;
    await set(`MissionData.missionInfos.${i}.count`, missions[i].maxValue);
    await exec({ cmd: 'click', widget: 'PlayCanvas/missionButton' });
    await seconds(1);
    const reward = await get('missions.coinsReward');
    const coins = await get('GameManager.playerCoin');
    const rock = await get('GameManager.playerRock');
    const counter = async () => (await exec({ cmd: 'text', widget: 'PlayCanvas/topLeft/coinText' })).text;
    const shownBefore = await counter();
    await exec({ cmd: 'click', widget: `PlayCanvas/missionPanel/mission${i}/claimButton` });
    // paid with the claim; the counter waits for the pieces
    assert.equal((await get('GameManager.playerCoin')) - coins, reward);
    await seconds(0.5);
    assert.equal(await counter(), shownBefore, 'the counter has not caught up yet');
    await drawn();
    const flying = await page.evaluate(() => window.mirelot.flyingPieces());
    assert.ok(flying.drawn > 5, JSON.stringify(flying));
    const piece = await page.locator('.flying-piece:not([hidden])').first().boundingBox();
    assert.ok(piece && piece.width > 5 && piece.x >= 0 && piece.x + piece.width <= 390, JSON.stringify(piece));
    await shot('mission-coins-flying');
    await until('missions.paying', false, 60 * 10);
    await seconds(2);
    await drawn();
    assert.equal((await page.evaluate(() => window.mirelot.flyingPieces())).drawn, 0);
    assert.equal((await get('GameManager.playerCoin')) - coins, reward);
    assert.equal((await get('GameManager.playerRock')) - rock, missions[i].gems);
    assert.notEqual(await counter(), shownBefore);
    await exec({ cmd: 'click', widget: `PlayCanvas/missionPanel/mission${i}/closeButton` });
  });

  test('the shop button opens the free chest, locked until the tool shop plot opens', OUTER, async () => {
    await answerPrompts();
    await exec({ cmd: 'click', widget: 'PlayCanvas/shopButton' });
    await seconds(0.2);
    const chest = await get('freeChest');
    assert.equal(chest.unlocked, false, JSON.stringify(chest));
    assert.equal(chest.claimShown, false);
    assert.equal((await exec({ cmd: 'text', widget: 'PlayCanvas/shopPanel/tabs/chestPage/lockedText' })).text.length > 0, true);
    await shot('free-chest');
    await exec({ cmd: 'click', widget: 'PlayCanvas/shopPanel/closeButton' });
  });

  test('once unlocked, a watched video makes the chest send its coins across the screen', OUTER, async () => {
    // The tool shop plot opened in the save; the next visit unlocks the chest with it.
    const plots = (await get('LandData')).landInfos;
    const shopPlot = plots.findIndex((l) => l.landIndex.id === '20/20');
    await set(`LandData.landInfos.${shopPlot}.landIndex.currentPrice`, 0);
    await exec({ cmd: 'save' });
    const r = await fetch(new URL('services/ads/config', baseUrl), { method: 'PUT', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ reset: true, rewardedSeconds: 3, closableAfterSeconds: 1 }) });
    assert.equal(r.status, 200, await r.text());
    await page.reload();
    await pageStarted(page);
    await exec({ cmd: 'tap' });
    await exec({ cmd: 'frames', n: 3 });
    await answerPrompts();
    assert.equal(await get('freeChest.unlocked'), true);
    await exec({ cmd: 'click', widget: 'PlayCanvas/shopButton' });
    await seconds(0.2);
    const reward = await get('freeChest.rewardCoinsCount');
    const coins = await get('GameManager.playerCoin');
    await exec({ cmd: 'click', widget: 'PlayCanvas/shopPanel/tabs/chestPage/claimButton' });
    await untilPlayed(page, 'the video to end', async () => (await get('ads.player.phase')) === 'ended', 20, { pollMs: 50 });
    await exec({ cmd: 'click', widget: 'AdCanvas/fullscreenAd/closeButton' });
    await until('freeChest.paying', true, 60);
    assert.equal((await get('GameManager.playerCoin')) - coins, reward, 'paid with the claim');
    // The shower lasts about a second: the page is held so that the picture is of the frame
    // checked, not of one a busy machine draws after the coins have landed.
    await holdFrames(page, 1 / 60);
    await seconds(0.3);
    await drawFrames(page, 1);
    const flying = await page.evaluate(() => window.mirelot.flyingPieces());
    assert.ok(flying.drawn > 3, JSON.stringify(flying));
    await page.screenshot({ path: join(artifacts, 'free-chest-coins-flying.png') });
    await releaseFrames(page);
    await until('freeChest.paying', false, 60 * 5);
    await seconds(1.5);
    await drawn();
    assert.equal((await page.evaluate(() => window.mirelot.flyingPieces())).drawn, 0);
    assert.equal(await get('freeChest.onCooldown'), true);
    // no fish shop yet: the shop closes and an arrow leads the player to the fish shop's plot
    assert.equal(await get('freeChest.fishShopPointer'), true);
    assert.equal(await get('hud.panels').then((p) => p.includes('shopPanel')), false);
    assert.equal((await get('hud.panels')).includes('avatarSelectionPanel'), false, 'the avatar chosen before the reload');
    await exec({ cmd: 'teleport', x: 6, z: -6 }); // on the grass beside the first corral, clear of its cloud
    await seconds(0.5);
    await shot('free-chest-fish-shop-pointer');
    assert.deepEqual(errors, []);
  });

  test('one panel at a time: the tool shop walked onto under the mission panel waits, then opens on its close', OUTER, async () => {
    await answerPrompts();
    await touch('PlayCanvas/missionButton');
    await seconds(1);
    assert.equal(await get('missions.panelOpen'), true);
    const i = await get('missions.currentMission');
    // nothing of the HUD over the panel: the right-hand column and the stick are drawn below it
    const z = async (path) => Number(await page.locator(`[data-path="${path}"]`).evaluate((el) => el.style.zIndex));
    for (const hud of ['PlayCanvas/missionButton', 'PlayCanvas/shopButton', 'PlayCanvas/minimapButton'])
      assert.ok((await z(hud)) < (await z('PlayCanvas/missionPanel')), `${hud} is drawn under the panel`);
    await shot('panel-mission-alone');
    // from the edge of the shop's plot to its door, over no plot for sale
    await exec({ cmd: 'teleport', x: 20, z: 12.5 });
    const walked = await exec({ cmd: 'walk_to', x: 20, z: 20, within: 0.8, timeout: 1800 });
    assert.equal(walked.arrived, true, JSON.stringify(walked));
    await seconds(0.5);
    assert.deepEqual(await get('hud.waitingPanels'), ['toolShopPanel']);
    assert.equal((await panels()).includes('toolShopPanel'), false, 'not over the mission panel');
    // the close button as it stands now, after the walk
    const close = await box(`PlayCanvas/missionPanel/mission${i}/closeButton`);
    await page.touchscreen.tap(close.x + close.width / 2, close.y + close.height / 2);
    await seconds(0.5);
    assert.equal(await get('missions.panelOpen'), false);
    assert.ok((await panels()).includes('toolShopPanel'), JSON.stringify(await panels()));
    assert.deepEqual(await get('hud.waitingPanels'), []);
    await shot('panel-tool-shop');
    await touch('PlayCanvas/toolShopPanel/closeButton');
    await seconds(0.3);
    assert.equal((await panels()).includes('toolShopPanel'), false, 'its close button works');
    assert.deepEqual(errors, []);
  });
});

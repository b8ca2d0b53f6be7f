// The reward panels in the built page on a phone (390x844), in one page load: the gift slime's
// offer and the carrot-rain offer with its cloud. Every wait counts game frames.
import { join } from 'node:path';
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { ARTIFACTS as artifacts, OUTER, useBrowser } from '../scripts/pageDriver.mjs';
import { untilPlayed } from '../scripts/gameClock.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';
import { ANSWERS } from '../scripts/phone.mjs';

const session = useBrowser();
let baseUrl;
let page;
let errors;
let exec, get, until, drawn;

async function adConfig(change) {
  const r = await fetch(new URL('services/ads/config', baseUrl), { method: 'PUT', headers: { 'content-type': 'application/json' }, body: JSON.stringify(change) });
  assert.equal(r.status, 200, await r.text());
}
async function shot(name) {
  await drawn();
  await page.screenshot({ path: join(artifacts, `rewards-${name}.png`) });
}
async function cardInside(path) {
  const card = await page.locator(`[data-path="${path}"]`).boundingBox();
  assert.ok(card && card.width > 200 && card.x >= -1 && card.x + card.width <= 391, JSON.stringify(card));
}

before(async () => {
  await session.ready;
  baseUrl = session.url;
  // Short house-ad videos, so the take-with-a-video step plays one to its end.
  await adConfig({ reset: true, rewardedSeconds: 3, closableAfterSeconds: 1 });
  ({ page, errors, exec, get, until, drawn } = await session.openGame('?seed=5'));
  await exec({ cmd: 'tap' });
  await exec({ cmd: 'frames', n: 3 });
  await chooseAvatar(page);
});

describe('reward panels on a phone', () => {
  test('touching a gift slime opens its offer; refusing it goes back to play', OUTER, async () => {
    // on the grass beside the first corral, where a burst's gift slime lands
    await exec({ cmd: 'teleport', x: 6, z: -6 });
    await exec({ cmd: 'gift' });
    await until('rewards.giftPanel', true, 240);
    assert.equal(await get('GameManager.gameState'), 'Gift');
    const offer = (await exec({ cmd: 'text', widget: 'PlayCanvas/giftPanel/giftCoinsText' })).text;
    assert.match(offer, /^\+\d+$/);
    // the refuse button comes after two game seconds
    await exec({ cmd: 'seconds', s: 2.1 });
    await shot('gift-panel');
    await cardInside('PlayCanvas/giftPanel/card');
    await exec({ cmd: 'click', widget: 'PlayCanvas/giftPanel/loseItButton' });
    assert.equal(await get('rewards.giftPanel'), false);
    assert.equal(await get('GameManager.gameState'), 'Playing');
  });

  test('the rain offer comes on its timer with its cloud; the rain fills the corrals near by', OUTER, async () => {
    // past the offer's threshold at the level those coins give, so no level-4 rate prompt opens
    // (the offer would wait behind it)
    await exec({ cmd: 'set', path: 'GameManager.playerAllCoin', value: 6000 });
    await exec({ cmd: 'set', path: 'GameManager.playerLevel', value: 8 });
    const due = await get('rewards.rainIn');
    // Another panel over play holds the rain's offer back: a gift slime that a burst in the corral
    // beside dropped on the player, or one that opens when its answer from the services is in
    // (later on a busy machine). It is answered as a player short of time does, and the wait goes on.
    const bound = Math.ceil((due + 2 + 10) * 60);
    let frames = bound;
    const answered = [];
    while (!(await exec({ cmd: 'wait', path: 'rewards.rainPanel', op: 'equals', value: true, frames: Math.min(frames, 600) })).met) {
      frames -= 600;
      const panels = await get('hud.panels');
      if (frames <= 0)
        assert.fail(`no rain offer in ${bound} frames; game state ${await get('GameManager.gameState')}, panels ${JSON.stringify(panels)}, answered ${JSON.stringify(answered)}`);
      const other = panels.find((p) => p !== 'rainPanel' && ANSWERS[p]);
      if (!other) continue;
      await exec({ cmd: 'seconds', s: 2.1 }); // a gift's refuse button comes after two game seconds
      // of a panel's answers only the one on its shown page can be clicked
      let closed = false;
      for (const path of ANSWERS[other]) {
        closed = (await page.evaluate((c) => window.mirelot.exec(c), { cmd: 'click', widget: `PlayCanvas/${other}/${path}` })).ok;
        if (closed) break;
      }
      assert.ok(closed, `${other} over play, and none of its answers shown`);
      answered.push(other);
    }
    assert.equal(await get('rewards.cloud'), true);
    assert.equal(await get('player.canMove'), false);
    await shot('rain-panel');
    await cardInside('PlayCanvas/rainPanel/card');
    await exec({ cmd: 'click', widget: 'PlayCanvas/rainPanel/rainButton' });
    await exec({ cmd: 'frames', n: 2 });
    assert.equal(await get('rewards.rainPanel'), false);
    assert.equal(await get('rewards.cloud'), false);
    assert.ok((await get('rewards.rainIn')) > 110);
  });

  test('a gift taken with a video watched to its end arrives as flying coins that fill the counter', OUTER, async () => {
    await exec({ cmd: 'teleport', x: 6, z: -6 });
    await exec({ cmd: 'gift' });
    await until('rewards.giftPanel', true, 240);
    const offer = await get('rewards.giftCoins');
    const before = await get('GameManager.playerCoin');
    const counter = async () => (await exec({ cmd: 'text', widget: 'PlayCanvas/topLeft/coinText' })).text;
    const shownBefore = await counter();
    await exec({ cmd: 'click', widget: 'PlayCanvas/giftPanel/watchVideoButton' });
    // the card plays on the page's own frames while its media loads over HTTP
    await untilPlayed(page, 'the video to end', async () => (await get('ads.player.phase')) === 'ended', 20, { pollMs: 50 });
    // paid the moment the video has run to its end; the counter waits for the coins
    assert.equal(await get('GameManager.playerCoin'), before + offer);
    assert.equal(await counter(), shownBefore, 'the counter has not caught up yet');
    await exec({ cmd: 'click', widget: 'AdCanvas/fullscreenAd/closeButton' });
    await until('rewards.giftPanel', false, 120);
    await exec({ cmd: 'seconds', s: 1.2 });
    assert.ok((await get('rewards.coinsFlying')) > 0);
    await shot('coin-shower');
    await until('rewards.coinsFlying', 0, 60 * 10);
    assert.equal(await get('GameManager.playerCoin'), before + offer);
    assert.notEqual(await counter(), shownBefore);
    assert.deepEqual(errors, []);
  });
});

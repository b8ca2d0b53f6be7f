// The shop frame, the outfits, the avatar choice and the rating prompt in Chromium as a 390x844
// phone, by touch, on one page load; screenshots of each go to the artifacts.
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { drawFrames, pageStarted, play, untilPlayed } from '../scripts/gameClock.mjs';
import { ARTIFACTS as artifacts, useBrowser } from '../scripts/pageDriver.mjs';
import { touchWidget } from '../scripts/avatarChoice.mjs';

const session = useBrowser();

describe('shop, outfits, avatar and rating on a phone', { concurrency: false }, () => {
  let context;
  let page;
  let cdp;
  const errors = [];
  const exec = (c) => page.evaluate((cmd) => window.mirelot.exec(cmd), c);
  const value = async (path) => (await exec({ cmd: 'get', path })).value;
  const panels = () => value('hud.panels');
  const touch = (path) => touchWidget(page, path, cdp);
  // A model view's canvas with something drawn on it: the share of pixels not transparent.
  const drawnShare = (path) =>
    page.evaluate((p) => {
      const c = document.querySelector(`[data-path="${p}"] canvas`);
      if (!c || !c.width) return 0;
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let n = 0;
      for (let i = 3; i < d.length; i += 4) if (d[i] > 0) n++;
      return n / (c.width * c.height);
    }, path);

  before(async () => {
    context = await session.context();
    page = await context.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(session.url + '?seed=5');
    await pageStarted(page);
    cdp = await context.newCDPSession(page);
  });
  after(() => context?.close());

  test('a first game asks for an avatar; the corner shows the one confirmed', async () => {
    await page.touchscreen.tap(195, 420);
    await untilPlayed(page, 'the avatar panel', async () => (await panels()).includes('avatarSelectionPanel'), 3);
    assert.equal(await page.locator('[data-path="PlayCanvas/avatarSelectionPanel/confirmButton"]').count(), 0, 'confirm waits for a tap');
    await touch('PlayCanvas/avatarSelectionPanel/avatar4');
    await untilPlayed(page, 'confirm shown', async () => (await exec({ cmd: 'ui', widget: 'PlayCanvas/avatarSelectionPanel/confirmButton' })).widget.active !== false, 1);
    await drawFrames(page, 2);
    await page.screenshot({ path: join(artifacts, 'shop-avatar-selection.png') });
    await touch('PlayCanvas/avatarSelectionPanel/confirmButton');
    await untilPlayed(page, 'the panel closes', async () => !(await panels()).includes('avatarSelectionPanel'), 2);
    assert.equal((await exec({ cmd: 'prefs', key: 'avatarId' })).value, 4);
    const corner = await exec({ cmd: 'ui', widget: 'PlayCanvas/topLeft/avatarTopLeft' });
    assert.equal(corner.widget.sprite, 'avatar_04');
  });

  test('the shop button opens the frame on the chest page; the outfit page shows the character', async () => {
    await touch('PlayCanvas/shopButton');
    await untilPlayed(page, 'the shop opens', async () => (await panels()).includes('shopPanel'), 2);
    await play(page, 0.4);
    await page.screenshot({ path: join(artifacts, 'shop-chest-page.png') });
    assert.ok(await page.locator('[data-path="PlayCanvas/shopPanel/tabs/chestPage/chestImage"]').count(), 'the free chest is on its page');

    await touch('PlayCanvas/shopPanel/outfitTab');
    await untilPlayed(page, 'the outfit page', async () => (await exec({ cmd: 'ui', widget: 'PlayCanvas/shopPanel/tabs/outfitPage' })).widget.active !== false, 1);
    await play(page, 0.4);
    assert.ok((await drawnShare('PlayCanvas/shopPanel/tabs/outfitCamera')) > 0.03, 'the character is drawn');
    // a locked outfit is worn for a look, and the stored one stays
    await touch('PlayCanvas/shopPanel/tabs/outfitPage/outfit1');
    await untilPlayed(page, 'the view wears the cowboy', async () => (await exec({ cmd: 'ui', widget: 'PlayCanvas/shopPanel/tabs/outfitCamera' })).widget.model === 'outfit_cowboy', 1);
    await play(page, 0.3);
    await page.screenshot({ path: join(artifacts, 'shop-outfit-page.png') });
    assert.equal((await exec({ cmd: 'prefs', key: 'currentOutfit' })).value, null);
    await touch('PlayCanvas/shopPanel/closeButton');
    await untilPlayed(page, 'the shop closes', async () => !(await panels()).includes('shopPanel'), 2);
    const drawn = await exec({ cmd: 'scene' });
    assert.ok(drawn.objects.some((o) => o.name === 'outfit_ranger'), 'the stored outfit is back on');
  });

  test('level 4 asks for a rating; five stars go to the store', async () => {
    const need = await value('GameManager.coinRequireToUpLevel.2');
    await exec({ cmd: 'set', path: 'GameManager.playerAllCoin', value: need + 1 });
    await untilPlayed(page, 'the rate prompt', async () => (await panels()).includes('ratePanel'), 3);
    for (let s = 1; s <= 5; s++) await touch(`PlayCanvas/ratePanel/star${s}`);
    await play(page, 0.2);
    await page.screenshot({ path: join(artifacts, 'shop-rate-prompt.png') });
    await touch('PlayCanvas/ratePanel/okButton');
    await untilPlayed(page, 'the prompt closes', async () => !(await panels()).includes('ratePanel'), 2);
    assert.deepEqual(errors, []);
  });
});

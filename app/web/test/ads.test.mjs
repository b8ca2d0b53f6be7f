// The house ads in the page against the real service host's ad server, on a phone: the loading
// screen, the banner strip during play, a rewarded video watched to its end, one closed early by
// touch, the fallback to the second network and an unfilled request in one page load; then the
// app-open card over the loading screen of the next visit.
import { join } from 'node:path';
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { playSceneReady, untilPlayed } from '../scripts/gameClock.mjs';
import { ARTIFACTS as artifacts, OUTER, useBrowser } from '../scripts/pageDriver.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';

const session = useBrowser();
let baseUrl;
let context;
let page;

const exec = (c) => page.evaluate((x) => window.mirelot.exec(x), c);
const get = async (path) => (await exec({ cmd: 'get', path })).value;
async function adConfig(change) {
  const r = await fetch(new URL('services/ads/config', baseUrl), { method: 'PUT', headers: { 'content-type': 'application/json' }, body: JSON.stringify(change) });
  assert.equal(r.status, 200, await r.text());
}
// The box a widget is drawn in, in CSS pixels.
async function drawnBox(path) {
  return page.evaluate((p) => {
    const el = document.querySelector(`[data-path="${p}"]`);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return { x: r.x, y: r.y, w: r.width, h: r.height, cx: r.x + r.width / 2, cy: r.y + r.height / 2 };
  }, path);
}
const overlap = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
const until = (what, probe, seconds = 30) => untilPlayed(page, what, probe, seconds, { pollMs: 50 });
const request = (n) => get(`ads.requests.${n}`);

before(async () => {
  await session.ready;
  baseUrl = session.url;
  // Short videos; the primary network has no rewarded video at first, so the video network stands in.
  await adConfig({ reset: true, rewardedSeconds: 4, closableAfterSeconds: 2, appOpenSeconds: 3, networks: { primary: { rewarded: 'nofill' } } });
  context = await session.context();
  page = await context.newPage();
});

describe('house ads on a phone', { concurrency: false }, () => {
  test('the loading screen, then the banner strip during play, clear of the controls', async () => {
    // The plain look: the cards and the strip are the page's own boxes, drawn the same either way.
    await page.goto(baseUrl + '?seed=3&render=plain');
    await page.waitForFunction(() => window.mirelot && window.mirelot.frames >= 2 && document.querySelector('[data-path="LoadingCanvas/progressBar"]'), null, OUTER);
    await page.screenshot({ path: join(artifacts, 'ads-loading-screen.png') });
    await page.waitForFunction(playSceneReady, null, { ...OUTER, polling: 50 });
    await page.touchscreen.tap(195, 420);
    await chooseAvatar(page);
    await until('the banner', async () => (await get('ads.player.bannerShowing')) && (await drawnBox('AdCanvas/banner/bannerCreative')));
    const strip = await drawnBox('AdCanvas/banner');
    assert.ok(Math.abs(strip.y + strip.h - 844) < 2 && strip.w >= 389, `the strip spans the bottom: ${JSON.stringify(strip)}`);
    for (const control of ['PlayCanvas/joystick', 'PlayCanvas/shopButton']) {
      const box = await drawnBox(control);
      if (box) assert.ok(!overlap(strip, box), `${control} under the banner`);
    }
    const sprite = await page.evaluate(() => getComputedStyle(document.querySelector('[data-path="AdCanvas/banner/bannerCreative"]')).backgroundImage);
    assert.match(sprite, /services\/ads\/creative\/banner\.svg/);
    await page.screenshot({ path: join(artifacts, 'ads-banner-during-play.png') });
  });

  test('a rewarded video from the second network, watched to its end', async () => {
    await exec({ cmd: 'ads', op: 'show', placement: 'GoldSlime', network: 'primary' });
    await until('the card', async () => (await get('ads.player.phase')) === 'playing' && (await drawnBox('AdCanvas/fullscreenAd/creative')));
    const first = await request(0);
    assert.equal(first.network, 2, 'the primary had none: the video network showed it');
    // No close before the skip offset: the button is not drawn at all.
    assert.equal(await drawnBox('AdCanvas/fullscreenAd/closeButton'), null);
    const countdown = await page.locator('[data-path="AdCanvas/fullscreenAd/countdownText"]').textContent();
    assert.match(countdown, /^Reward in \d s$/);
    await page.screenshot({ path: join(artifacts, 'ads-rewarded-video-card.png') });
    await until('the end', async () => (await get('ads.player.phase')) === 'ended');
    const close = await drawnBox('AdCanvas/fullscreenAd/closeButton');
    assert.ok(close, 'the close button at the end');
    await page.touchscreen.tap(close.cx, close.cy);
    await until('the card to go', async () => !(await get('ads.player.showing')));
    assert.equal((await request(0)).result, 'Rewarded');
  });

  test('one closed by touch as soon as it can be: no reward; then nothing to fill', async () => {
    await until('the video network to load again', () => get('ads.video.rewardedLoaded'));
    await exec({ cmd: 'ads', op: 'show', placement: 'OpenLand', network: 'video' });
    await until('the close button', async () => (await get('ads.player.closable')) && (await drawnBox('AdCanvas/fullscreenAd/closeButton')));
    // Nobody fills from now on.
    await adConfig({ networks: { primary: { rewarded: 'nofill' }, video: { rewarded: 'nofill' } } });
    const close = await drawnBox('AdCanvas/fullscreenAd/closeButton');
    await page.touchscreen.tap(close.cx, close.cy);
    await until('the card to go', async () => !(await get('ads.player.showing')));
    const closed = await request(1);
    assert.equal(closed.result, 'Closed');
    assert.equal(closed.network, 2);
    await until('the networks to ask again', async () => !(await get('ads.video.rewardedLoading')) && (await get('ads.video.rewardedRequests')) >= 3);
    await exec({ cmd: 'ads', op: 'show', placement: 'FishAgain', network: 'primary' });
    const unfilled = await request(2);
    assert.equal(unfilled.network, 0);
    assert.equal(unfilled.result, 'NotLoaded');
    assert.equal(await get('ads.player.showing'), false);
    const counts = await (await fetch(new URL('services/ads/config', baseUrl))).json();
    assert.ok(counts.counts.tracked['video/rewarded/complete'] >= 1, JSON.stringify(counts.counts));
    assert.ok(counts.counts.tracked['video/rewarded/skip'] >= 1, JSON.stringify(counts.counts));
  });

  test('the next visit opens with the app-open card over the loading screen', async () => {
    // The first visit fetched the flags that switch app-open ads on; they count from this one.
    await page.reload();
    await page.waitForFunction(() => window.mirelot && window.mirelot.frames >= 1, null, OUTER);
    await until('the app-open card', async () => (await get('ads.appOpen.isShowingAd')) && (await drawnBox('AdCanvas/fullscreenAd/creative')), 20);
    assert.notEqual(await get('Intro'), null, 'the loader waits under the card');
    assert.ok(await drawnBox('AdCanvas/fullscreenAd/closeButton'), 'an app-open ad can be closed at once');
    await page.screenshot({ path: join(artifacts, 'ads-app-open-card.png') });
    await page.waitForFunction(playSceneReady, null, { ...OUTER, polling: 50 });
    assert.equal(await get('ads.appOpen.spent'), true);
  });
});

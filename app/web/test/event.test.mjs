// The special event played in the built page on a phone (390x844) with real touches: the event
// panel, the walk into the portal to the event island, a boss fight aimed with the on-screen
// stick to a win, the results and the ticket offer, the way back, the leaderboard, the brick
// shop and the statue it builds. The remote configuration served by the page's service host
// runs an event that began two days ago. Every wait counts game frames or game seconds.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { pageStarted } from '../scripts/gameClock.mjs';
import { STICK, openPhone } from '../scripts/phone.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';
import { ARTIFACTS as artifacts, OUTER, useBrowser } from '../scripts/pageDriver.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// Days from the calendar's first day to two days before today: the event runs, five days left.
function startDays() {
  const first = Date.parse('2021-01-01T00:00:00.000+07:00');
  return Math.floor((Date.now() - first) / 86400000) - 2;
}

const work = mkdtempSync(join(tmpdir(), 'mirelot-event-'));
const config = JSON.parse(readFileSync(join(here, '../../content/RemoteConfig.json'), 'utf8'));
Object.assign(config, { eventIsOpening: true, isSlimeKing: true, eventStartAfterThisDays: startDays(), maxBrick: 20 });
writeFileSync(join(work, 'config.json'), JSON.stringify(config));
const session = useBrowser({ serverArgs: ['--config', join(work, 'config.json')] });
after(() => rmSync(work, { recursive: true, force: true }));

describe('the special event on a phone', { concurrency: false }, () => {
  let context;
  let phone;
  const get = (path) => phone.get(path);
  const until = (what, probe, seconds) => phone.untilPlayed(what, probe, seconds);

  before(async () => {
    context = await session.context();
    phone = await openPhone(context, session.url + '?seed=11', { shots: 'event', artifacts });
    await phone.page.touchscreen.tap(195, 420);
    await until('play starts', async () => (await get('GameManager.gameState')) === 'Playing', 3);
    await chooseAvatar(phone.page);
    // A player past the tutorial with the coins of a few days' play, the plots to the portal
    // bought; the next start offers the event.
    await phone.exec({ cmd: 'tutorial', op: 'finish' });
    await phone.exec({ cmd: 'set', path: 'GameManager.tutorialState', value: 9 });
    await phone.exec({ cmd: 'set', path: 'GameManager.playerAllCoin', value: 20000 });
    const lands = (await get('LandData')).landInfos;
    for (const id of ['0/-20', '0/-40', '-20/-20', '-20/0']) {
      const i = lands.findIndex((l) => l.landIndex.id === id);
      assert.ok(i >= 0, id);
      await phone.exec({ cmd: 'set', path: `LandData.landInfos.${i}.landIndex.currentPrice`, value: 0 });
      await phone.exec({ cmd: 'set', path: `LandData.landInfos.${i}.landIndex.currentRock`, value: 0 });
    }
    // The daily reward and the mission panel are another test's: taken and seen already.
    await phone.exec({ cmd: 'set', path: 'GameManager.currentReward', value: (await get('loginReward')).rungs });
    await phone.exec({ cmd: 'prefs', key: 'EventMissionShowed', value: 1 });
    await phone.exec({ cmd: 'save' });
    await phone.page.reload();
    await pageStarted(phone.page);
    await phone.page.touchscreen.tap(195, 420);
    await until('play starts again', async () => (await get('GameManager.gameState')) === 'Playing', 3);
  });
  after(() => context?.close());

  test('the event panel opens by itself once the event is on, with four tickets', OUTER, async () => {
    const event = await until('the event panel opens', async () => {
      const e = await get('event');
      return e.panel && e.panel.open ? e : null;
    }, 5);
    assert.equal(event.eventIsOpening, true);
    assert.equal(event.currentTicketInDay, 4);
    await phone.play(1); // the card grows in
    assert.equal((await get('event.panel.tickets')), '4');
    assert.match(await get('event.panel.countDown'), /^0[45]:\d\d:\d\d:\d\d$/);
    await phone.screenshot('event-panel');
    await phone.tapWidget('PlayCanvas/eventPanel/currentEvent/closeButton');
    await until('the panel closes', async () => !(await get('event.panel.open')), 3);
    assert.equal(await get('event.basePortalShown'), true);
  });

  test('the portal carries the player walking into it to the event island', OUTER, async () => {
    await phone.walkTo(0, -33, { within: 1, seconds: 40 });
    await phone.face(0, -40);
    await phone.screenshot('portal');
    // South into the portal; it carries the player the moment the body is inside.
    if (!phone.fingers.has(STICK)) await phone.stickDown();
    await phone.push(0, -1);
    const arrived = await until('on the event island', async () => ((await get('event.islandHere')) === 'EventIsland' ? true : null), 8);
    assert.ok(arrived);
    await phone.push(0, 0);
    await phone.stickUp();
    const { z } = await phone.position();
    assert.ok(z < -140, `arrived at z ${z}`);
    await phone.play(1);
    await phone.screenshot('event-island');
  });

  test('a fight aimed with the stick is won and drops three eggs', OUTER, async () => {
    const eggsBefore = (await get('GameManager.eggCount')).slice(11, 15).reduce((a, b) => a + b, 0);
    await phone.tapWidget('PlayCanvas/eventButton');
    await phone.tapWidget('PlayCanvas/eventPanel/currentEvent/playButton');
    await until('the fight scene', async () => (await get('event.fight')) !== null, 5);
    assert.equal(await get('GameManager.currentTicketInDay'), 3);
    await phone.play(0.5);
    await phone.screenshot('fight-ready');
    await phone.tapWidget('BossCanvas/getReadyPanel/card/readyButton');
    await until('the countdown ends', async () => (await get('event.fight.playing')) === true, 5);
    // The left thumb on the fight's stick, turning the camera toward the boss as it moves.
    const stick = await phone.box('BossCanvas/joystick');
    phone.stick = stick;
    await phone.down(STICK, stick.cx, stick.cy);
    let shot = false;
    await until('the boss is beaten', async () => {
      const f = await get('event.fight');
      if (f.won) return true;
      const x = Math.max(-1, Math.min(1, (f.aimYawError ?? 0) / 8));
      const y = Math.max(-1, Math.min(1, -(f.aimPitchError ?? 0) / 8));
      await phone.push(x, y);
      if (!shot && f.bossHits >= 3) {
        shot = true;
        await phone.screenshot('fight');
      }
      return null;
    }, 120);
    await phone.stickUp();
    const fight = await until('the results', async () => ((await get('event.fight.results.eggsShown')) ? get('event.fight') : null), 6);
    assert.equal(fight.winShown, true);
    assert.equal(fight.bossHp, 0);
    const eggsAfter = (await get('GameManager.eggCount')).slice(11, 15).reduce((a, b) => a + b, 0);
    assert.equal(eggsAfter, eggsBefore + 3);
    await phone.play(1.2); // the three eggs pop in one after another
    await phone.screenshot('results');
  });

  test('without a ticket the results offer one more, then lead back to the event island', OUTER, async () => {
    await phone.exec({ cmd: 'set', path: 'GameManager.currentTicketInDay', value: 0 });
    await phone.tapWidget('BossCanvas/endFightPanel/playAgainButton');
    await until('the ticket offer', async () => (await get('event.fight.results.getMoreTicketsShown')) === true, 3);
    await phone.play(1.2);
    await phone.screenshot('ticket-offer');
    await phone.tapWidget('BossCanvas/endFightPanel/getMoreTickets/closeButton');
    await phone.tapWidget('BossCanvas/endFightPanel/goToFarmButton');
    await until('back in the play scene', async () => (await get('event.fight')) === null && (await get('scene')) !== undefined, 10);
    await phone.page.touchscreen.tap(195, 420);
    await until('play', async () => (await get('GameManager.gameState')) === 'Playing', 3);
    assert.equal(await get('event.islandHere'), 'EventIsland');
    const { z } = await phone.position();
    assert.ok(z < -140, `back on the event island at z ${z}`);
  });

  test('the leaderboard lists seven rows with the player among them', OUTER, async () => {
    await phone.tapWidget('PlayCanvas/leaderboardButton');
    await phone.play(0.5);
    const names = [];
    for (let i = 0; i < 7; i++) names.push((await phone.exec({ cmd: 'text', widget: `PlayCanvas/leaderboardPanel/board/body/row${i}/name` })).text);
    assert.ok(names.includes('You'), names.join(', '));
    await phone.screenshot('leaderboard');
    await phone.tapWidget('PlayCanvas/leaderboardPanel/board/closeButton');
  });

  test('home by the portal, event plorts trade for bricks at the brick shop', OUTER, async () => {
    // Home by the island's portal, then to the brick shop's plot.
    await phone.stickDown();
    await phone.push(0, 1);
    await until('home again', async () => ((await get('event.islandHere')) === 'Base' ? true : null), 8);
    await phone.push(0, 0);
    await phone.stickUp();
    await phone.exec({ cmd: 'set', path: 'GameManager.plortCount.14', value: 40 });
    await phone.exec({ cmd: 'set', path: 'GameManager.playerBrick', value: 14 });
    await phone.play(1.2); // the home portal stays shut a second after the arrival
    await phone.walkTo(-20, -20, { within: 1.5, seconds: 40 });
    await phone.stickUp();
    await until('the brick shop opens', async () => {
      const r = await phone.exec({ cmd: 'ui', widget: 'PlayCanvas/brickShopPanel' });
      return r.ok && r.widget.active !== false ? true : null;
    }, 5);
    await phone.play(0.5);
    await phone.screenshot('brick-shop');
    await phone.tapWidget('PlayCanvas/brickShopPanel/card/exchangeIceButton');
    await phone.tapWidget('PlayCanvas/brickShopPanel/card/exchangeIceButton');
    assert.equal(await get('GameManager.playerBrick'), 20);
  });

  test('the goal builds the statue, the camera circling it as it rises', OUTER, async () => {
    await phone.tapWidget('PlayCanvas/brickShopPanel/card/buildButton');
    // The camera leaves the shop for the statue and circles it as it rises.
    await until('the statue rises', async () => ((await get('event.statueShown')) === true ? true : null), 6);
    await phone.play(1);
    assert.equal((await phone.exec({ cmd: 'view' })).camera, 'vcam7');
    await phone.screenshot('statue-rising');
    await until('the statue stands', async () => (await get('GameManager.slimeKingBuilded')) === true, 12);
    // The coins have flown and the shop closes by itself, the statue in view.
    await until('the brick shop closes', async () => {
      const r = await phone.exec({ cmd: 'ui', widget: 'PlayCanvas/brickShopPanel' });
      return r.ok && r.widget.active === false ? true : null;
    }, 8);
    assert.equal(await get('GameManager.playerBrick'), 0);
  });

  test('the statue stands on its site', OUTER, async () => {
    // Up to the statue, whose sign tells what it gives.
    await phone.walkTo(0, -23.5, { within: 0.8, seconds: 40 });
    await phone.stickUp();
    await phone.face(0, -20);
    await phone.play(0.5);
    await phone.screenshot('statue');
    assert.equal(await get('event.statueShown'), true);
    assert.deepEqual(phone.errors, []);
  });
});

// A newcomer's first hour, played by touches at 390x844: Feed and Vacuum tapped with the stick
// left alone turn the gun onto the pen's slimes and plorts, and no carrot is fired out of the pen.
// `window.mirelot.exec` sets up where the test starts (past the tutorial, beside the first pen)
// and reads what a player would see; every action of the play itself is a touch.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { ARTIFACTS as artifacts, OUTER, useBrowser } from '../scripts/pageDriver.mjs';
import { THUMB, openPhone } from '../scripts/phone.mjs';

const PEN_HALF = 2.6; // the first corral's pen, around (0, 0)

const session = useBrowser();

describe('feeding and vacuuming with the stick left alone', OUTER, () => {
  let context;
  let phone;
  // Where each carrot first comes down, outside the pen's fences (with a little room for one on a
  // rail). The pool sends a carrot out again under the same id: one seen in the air is a new shot.
  const landed = new Map();
  const outside = [];
  let landedCount = 0;
  const watchLandings = async () => {
    for (const o of await phone.drawn()) {
      if (!/^Carrot$/.test(o.name)) continue;
      const [x, y, z] = o.position;
      if (y >= 0.4) landed.delete(o.id);
      else if (!landed.has(o.id)) {
        landed.set(o.id, true);
        landedCount++;
        if (Math.abs(x) > PEN_HALF + 0.3 || Math.abs(z) > PEN_HALF + 0.3) outside.push([x, z].map((v) => v.toFixed(2)));
      }
    }
  };
  const farm = () => phone.get('farms.0/0');

  before(async () => {
    // At the 60 frames a second of a page that draws only for pictures, as on a phone: a gun held
    // on a slime no carrot may fly at would fire nothing, and the pen would never fill.
    context = await session.context(undefined, { drawEveryFrame: false });
    phone = await openPhone(context, session.url + '?seed=11&render=plain&days=1', { shots: 'firsthour', artifacts });
  });
  after(() => context?.close());

  test('a first feed fires every carrot into the pen; the vacuum gathers its plorts', async () => {
    // `?days=1` started the device clock a day ahead of the page's.
    const ahead = (Date.parse((await phone.exec({ cmd: 'clock', advance: 0 })).now) - Date.now()) / 86400e3;
    assert.ok(Math.abs(ahead - 1) < 0.05, `the game's clock is ${ahead.toFixed(3)} days ahead`);
    // The start card's first tap, on a portrait of the grid's last row: it starts play and chooses it.
    await phone.untilPlayed('the avatar panel', async () => (await phone.get('hud.panels')).includes('avatarSelectionPanel'), 5);
    await phone.screenshot('start-card');
    await phone.tapWidget('PlayCanvas/avatarSelectionPanel/avatar9');
    await phone.untilPlayed('play starts', async () => (await phone.get('GameManager.gameState')) === 'Playing', 3);
    assert.ok(await phone.box('PlayCanvas/avatarSelectionPanel/avatar9/selected'), 'the tapped portrait is chosen');
    await phone.tapWidget('PlayCanvas/avatarSelectionPanel/confirmButton');
    await phone.untilPlayed('the avatar panel closes', async () => !(await phone.get('hud.panels')).includes('avatarSelectionPanel'), 3);
    assert.equal((await phone.exec({ cmd: 'ui', widget: 'PlayCanvas/topLeft/avatarTopLeft' })).widget.sprite, 'avatar_09');
    await phone.exec({ cmd: 'tutorial', op: 'finish' });
    // Into the pen and hatch its egg, holding the screen.
    await phone.exec({ cmd: 'teleport', x: 0, z: -7 });
    await phone.walkTo(0, -1.6, { within: 0.8 });
    await phone.tapWidget('PlayCanvas/playButtons/hatchEggButton');
    await phone.untilPlayed('the hatch begins', async () => (await phone.get('GameManager.gameState')) === 'Hatch', 5);
    await phone.down(THUMB, 195, 420);
    await phone.untilPlayed('the slime is out', async () => (await farm()).farmStateName === 'OneSlime', 30);
    await phone.up(THUMB);
    // Back out past the south fence, then up to it, as a player comes to a pen: facing in.
    await phone.walkTo(0, -6, { within: 0.6 });
    await phone.walkTo(-1.2, -4, { within: 0.5 });
    assert.ok((await phone.buttons()).includes('shotButton'), 'Feed is offered at the fence');
    await phone.tapWidget('PlayCanvas/playButtons/shotButton');
    await phone.untilPlayed('the pen holds plorts', async () => {
      await watchLandings();
      return (await farm()).farmStateName === 'Plort';
    }, 90, 0).catch(async (e) => {
      throw new Error(`${e.message}: ${JSON.stringify(await farm())} ${JSON.stringify(await phone.get('player'))} ${JSON.stringify(await phone.get('hud'))} ${JSON.stringify((await phone.exec({ cmd: 'ui', widget: 'PlayCanvas/joystick' })).widget)} ${JSON.stringify(await phone.facing())} ${JSON.stringify((await phone.slimes(0, 0)))}`);
    });
    const p = await phone.get('player');
    console.log(`fed: ${p.carrotsSpawned} fired, ${p.carrotsWithheld} held back, ${landedCount} came down, outside: ${JSON.stringify(outside)}`);
    // None is fired out of the pen; one knocked off a fence rail or a hopping slime may still roll out.
    assert.ok(outside.length <= Math.ceil(p.carrotsSpawned / 10), `carrots that came down outside the pen: ${JSON.stringify(outside)} (${p.carrotsSpawned} fired, ${p.carrotsWithheld} held back)`);
    assert.ok(p.carrotsSpawned >= 30, `${p.carrotsSpawned} carrots fed a big slime and four small ones`);
    await phone.screenshot('fed');
    // The same spot, the stick still alone: Vacuum gathers what lies in the pen.
    const plorts = await phone.get('GameManager.plortCount.0');
    await phone.tapWidget('PlayCanvas/playButtons/vacuumButton');
    await phone.untilPlayed('the pen is empty', async () => (await farm()).farmStateName !== 'Plort', 60).catch(async (e) => {
      throw new Error(`${e.message}: ${JSON.stringify(await farm())} ${JSON.stringify(await phone.get('player'))} ${JSON.stringify(await phone.facing())}`);
    });
    await phone.play(1);
    assert.ok((await phone.get('GameManager.plortCount.0')) >= plorts + 16, 'sixteen plorts gathered');
    await phone.screenshot('vacuumed');
    assert.deepEqual(phone.errors, []);
  });

  test('the HUD portrait opens the avatar panel to change the avatar', async () => {
    await phone.tapWidget('PlayCanvas/topLeft/avatarTopLeft');
    await phone.untilPlayed('the avatar panel', async () => (await phone.get('hud.panels')).includes('avatarSelectionPanel'), 3);
    assert.ok(await phone.box('PlayCanvas/avatarSelectionPanel/avatar9/selected'), 'the avatar worn is marked');
    await phone.tapWidget('PlayCanvas/avatarSelectionPanel/avatar4');
    await phone.screenshot('avatar-change');
    await phone.tapWidget('PlayCanvas/avatarSelectionPanel/confirmButton');
    await phone.untilPlayed('the avatar panel closes', async () => !(await phone.get('hud.panels')).includes('avatarSelectionPanel'), 3);
    assert.equal((await phone.exec({ cmd: 'ui', widget: 'PlayCanvas/topLeft/avatarTopLeft' })).widget.sprite, 'avatar_04');
    assert.deepEqual(phone.errors, []);
  });

  test("the free chest says whose coins it shows; five stars end in the game's own thanks", async () => {
    await phone.tapWidget('PlayCanvas/shopButton');
    await phone.tapWidget('PlayCanvas/shopPanel/chestTab');
    await phone.untilPlayed('the chest page', async () => (await phone.box('PlayCanvas/shopPanel/tabs/chestPage/balanceCaption')) !== null, 2);
    await phone.play(0.3);
    await phone.screenshot('free-chest');
    await phone.tapWidget('PlayCanvas/shopPanel/closeButton');
    await phone.untilPlayed('the shop closes', async () => !(await phone.get('hud.panels')).includes('shopPanel'), 2);
    // Level 4 asks for a rating.
    const need = await phone.get('GameManager.coinRequireToUpLevel.2');
    await phone.exec({ cmd: 'set', path: 'GameManager.playerAllCoin', value: need + 1 });
    await phone.untilPlayed('the rate prompt', async () => (await phone.get('hud.panels')).includes('ratePanel'), 3);
    await phone.tapWidget('PlayCanvas/ratePanel/star5');
    await phone.tapWidget('PlayCanvas/ratePanel/okButton');
    const notice = await phone.untilPlayed('the thanks', async () => {
      const text = (await phone.exec({ cmd: 'ui', widget: 'PlayCanvas/noticeCard/noticeText' })).widget?.text;
      // After the level's own notice, in turn.
      return (await phone.box('PlayCanvas/noticeCard')) && text === 'Thank you for rating!' ? text : null;
    }, 10);
    assert.equal(notice, 'Thank you for rating!');
    await phone.screenshot('rate-thanks');
    assert.equal(context.pages().length, 1, 'no tab opened on a store page');
    assert.deepEqual(phone.errors, []);
  });
});

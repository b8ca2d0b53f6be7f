// Saves that travel, in the built page on a phone (390x844): backed up to the WebDAV server
// beside the service host from one browser, restored in a fresh second one (coins and the
// bought plot come back after the reload); downloaded as a file and opened in a third. The
// settings, backup and restore panels and their messages are photographed on the way.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../scripts/launchChromium.mjs';
import { startServer } from '../scripts/startServer.mjs';
import { OUTER, PHONE, driver, testContext } from '../scripts/pageDriver.mjs';
import { pageStarted, untilPlayed } from '../scripts/gameClock.mjs';
import { chooseAvatar } from '../scripts/avatarChoice.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const artifacts = join(here, 'artifacts');
const PLOT = 12; // the plot "0/20", for sale in a new game

let server;
let baseUrl;
let browser;
let work;

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  work = mkdtempSync(join(tmpdir(), 'mirelot-settings-'));
  ({ child: server, url: baseUrl } = await startServer(root, ['--webdav-root', join(work, 'dav')]));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (work) rmSync(work, { recursive: true, force: true });
});

// A fresh browser (its own storage: a new device) with a game past the tutorial.
async function phone() {
  const context = await testContext(browser, { ...PHONE, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(baseUrl + '?seed=5');
  await pageStarted(page);
  const d = driver(page);
  await d.exec({ cmd: 'tap' });
  await d.exec({ cmd: 'frames', n: 3 });
  await chooseAvatar(page);
  await d.exec({ cmd: 'tutorial', op: 'finish' });
  const click = (widget) => d.exec({ cmd: 'click', widget: 'PlayCanvas/' + widget });
  const settings = () => d.get('settings');
  const shot = async (name) => {
    await d.drawn();
    await page.screenshot({ path: join(artifacts, `${name}.png`) });
  };
  // An answer of the network comes between the page's frames, never inside one command's frames:
  // these waits poll the settings state while the page plays.
  const answered = (what, probe, seconds = 20) => untilPlayed(page, what, async () => probe(await settings()), seconds, { pollMs: 20 });
  return { context, page, errors, ...d, click, settings, shot, answered };
}

// The reload a restore ends with, counted in game frames, back to a play scene.
async function reloaded(p) {
  await p.answered('the restore succeeds', (st) => st.reloadPending);
  await untilPlayed(p.page, 'the loading scene', () => p.get('Intro'), 10, { pollMs: 20 });
  await pageStarted(p.page);
}

describe('saves that travel', () => {
  // Three page loads and two reloads: a longer outer bound than one page's.
  test('backed up in one browser, restored in a fresh one; downloaded and opened in a third', { timeout: 3 * OUTER.timeout }, async () => {
    const a = await phone();
    await a.exec({ cmd: 'set', path: 'GameManager.playerCoin', value: 54321 });
    await a.exec({ cmd: 'set', path: `LandData.landInfos.${PLOT}.landIndex.currentPrice`, value: 0 });
    await a.click('settingButton');
    await a.shot('settings-panel');
    const id = (await a.settings()).deviceId;
    await a.click('settingPanel/backupButton');
    await a.answered('the backup', (st) => st.cloud.lastResult === 'backUpSuccessfully');
    let st = await a.settings();
    assert.equal(st.copyShown, true, JSON.stringify(st));
    assert.deepEqual(st.popups, ['backUpSuccessfully']);
    await a.shot('settings-backup-done');
    // On the server, under the support id, as the page's own save.
    assert.equal(readFileSync(join(work, 'dav', 'users', id + '.dat'), 'utf8').includes('"playerCoin":54321.0'), true);
    await a.click('backUpImage/closeButton');
    assert.notEqual(await a.get('GameManager.gameState'), 'None');

    // A second, fresh browser: a wrong id first (its message), then the right one, typed.
    const b = await phone();
    assert.notEqual((await b.settings()).deviceId, id);
    assert.equal(await b.get(`lands.${PLOT}.status`), 'forSale');
    await b.click('settingButton');
    await b.click('settingPanel/restoreButton');
    const field = b.page.locator('[data-path="PlayCanvas/restoreImage/inputField"] input');
    assert.equal(await field.getAttribute('inputmode'), 'text');
    await b.drawn();
    await field.fill('3b4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4d');
    assert.equal((await b.exec({ cmd: 'text', widget: 'PlayCanvas/restoreImage/inputField' })).text, '3b4e28ba-2fa1-4d2e-8c3a-0e6f1a2b3c4d');
    await b.shot('settings-restore-panel');
    await b.click('restoreImage/yesButton');
    st = await b.answered('the wrong id fails', (st) => st.progressText === 'Download Data Fail' && st);
    assert.match(st.error, /no backup under this id \(404\)/, JSON.stringify(st));
    await b.shot('settings-restore-failed');
    await b.until('settings.yesNoShown', true, 90);
    await field.fill(id);
    await b.click('restoreImage/yesButton');
    await b.answered('the restore', (st) => st.reloadPending);
    await b.shot('settings-restore-done');
    await reloaded(b);
    assert.equal(await b.get('GameManager.playerCoin'), 54321);
    assert.equal(await b.get(`lands.${PLOT}.status`), 'open');

    // The save as a file, from the second browser, opened in a third.
    await b.click('settingButton');
    const [download] = await Promise.all([b.page.waitForEvent('download', OUTER), b.click('settingPanel/downloadSaveButton')]);
    assert.equal(download.suggestedFilename(), 'SaveData.dat');
    const file = join(work, 'carried.dat');
    await download.saveAs(file);
    assert.match(readFileSync(file, 'utf8'), /"playerCoin":54321\.0/);

    const c = await phone();
    await c.click('settingButton');
    // A file that is no save is refused with its reason, and nothing changes.
    writeFileSync(join(work, 'garbage.dat'), '<html>not a save</html>');
    const coins = await c.get('GameManager.playerCoin');
    let [chooser] = await Promise.all([c.page.waitForEvent('filechooser', OUTER), c.click('settingPanel/openSaveButton')]);
    await chooser.setFiles(join(work, 'garbage.dat'));
    await c.answered('the file is refused', (st) => st.progressText === 'Download Data Fail');
    assert.match((await c.settings()).error, /not a save/);
    assert.equal(await c.get('GameManager.playerCoin'), coins);
    await c.until('settings.yesNoShown', true, 90);
    await c.click('restoreImage/noButton');
    [chooser] = await Promise.all([c.page.waitForEvent('filechooser', OUTER), c.click('settingPanel/openSaveButton')]);
    await chooser.setFiles(file);
    await reloaded(c);
    assert.equal(await c.get('GameManager.playerCoin'), 54321);
    assert.equal(await c.get(`lands.${PLOT}.status`), 'open');
    for (const p of [a, b, c]) assert.deepEqual(p.errors, []);
  });
});

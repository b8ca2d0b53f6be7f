// The page against the service host on its own origin: remote configuration fetched through the
// browser's fetch, the device id kept in the page's storage, and the offline start when the
// services are gone.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../scripts/launchChromium.mjs';
import { testContext } from '../scripts/pageDriver.mjs';
import { startServer } from '../scripts/startServer.mjs';
import { playSceneReady } from '../scripts/gameClock.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const repo = resolve(here, '../..');
// Outer bound only; every wait below is on the game's own state.
const OUTER = { timeout: 60000 };

let browser;
let work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), 'mirelot-services-'));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function openGame(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.mirelot && window.mirelot.frames > 2, null, OUTER);
  // The loader hands over to the play scene once the remote configuration is settled.
  await page.waitForFunction(playSceneReady, null, { ...OUTER, polling: 50 });
  return { page, errors };
}

const get = (page, path) => page.evaluate((p) => window.mirelot.exec({ cmd: 'get', path: p }).value, path);
const logLines = (page) => page.evaluate(() => window.mirelot.exec({ cmd: 'log' }).lines.map((l) => l.text));

describe('remote configuration in the browser', () => {
  let server;
  let baseUrl;
  let analytics;
  before(async () => {
    const doc = JSON.parse(readFileSync(join(repo, 'content/RemoteConfig.json'), 'utf8'));
    doc.maxBrick = 321;
    doc.eventTimeLength = 0; // refused: the default stays
    writeFileSync(join(work, 'config.json'), JSON.stringify(doc));
    writeFileSync(join(work, 'flags.json'), JSON.stringify({ appOpenAd: false }));
    analytics = join(work, 'analytics.jsonl');
    ({ child: server, url: baseUrl } = await startServer(root, [
      '--config', join(work, 'config.json'), '--flags', join(work, 'flags.json'), '--analytics-out', analytics,
    ]));
  });
  after(() => server?.kill());

  test('online: the served values are applied, nonsense refused, and the copy kept for next time', async () => {
    const context = await testContext(browser, {});
    const { page, errors } = await openGame(context, baseUrl);
    await page.waitForFunction(() => window.mirelot.exec({ cmd: 'get', path: 'RemoteConfigManager.isLoaded' }).value === true, null, OUTER);
    assert.equal(await get(page, 'RemoteConfigManager.maxBrick'), 321);
    assert.equal(await get(page, 'RemoteConfigManager.eventTimeLength'), 7);
    const lines = await logLines(page);
    assert.ok(lines.some((l) => l.includes('New settings loaded this session')), lines.join('\n'));
    assert.ok(lines.some((l) => l.includes('Remote value eventTimeLength = 0 refused')), lines.join('\n'));
    const services = await get(page, 'services');
    assert.equal(services.servicesUrl, new URL('/services', baseUrl).href);
    const cache = await page.evaluate(() => window.mirelot.exec({ cmd: 'prefs', key: 'RemoteConfigCache' }).value);
    assert.equal(JSON.parse(cache).maxBrick, 321);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the device id is made once and kept in the page storage across reloads', async () => {
    const context = await testContext(browser, {});
    const { page } = await openGame(context, baseUrl);
    const first = await page.evaluate(() => window.mirelot.exec({ cmd: 'device' }));
    assert.match(first.DeviceID, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    assert.ok(first.DeviceModel.length > 0 && first.OperatingSystem.length > 0);
    const refused = await page.evaluate(() => window.mirelot.exec({ cmd: 'device', op: 'open', url: 'javascript:alert(1)' }));
    assert.equal(refused.opened, false);
    const review = await page.evaluate(() => window.mirelot.exec({ cmd: 'device', op: 'review' }));
    assert.equal(review.shown, false);
    await page.reload();
    await page.waitForFunction(() => window.mirelot && window.mirelot.frames > 2, null, OUTER);
    const again = await page.evaluate(() => window.mirelot.exec({ cmd: 'device' }));
    assert.equal(again.DeviceID, first.DeviceID);
    await context.close();
  });

  test('with the services off, a second visit starts from the kept copy', async () => {
    const context = await testContext(browser, {});
    await openGame(context, baseUrl);
    const { page } = await openGame(context, baseUrl + '?services=off');
    assert.equal((await get(page, 'services')).online, false);
    assert.equal(await get(page, 'RemoteConfigManager.maxBrick'), 321);
    const lines = await logLines(page);
    assert.ok(lines.some((l) => l.includes('using cached values from a previous session')), lines.join('\n'));
    await context.close();
  });

  test('"?services=off" on a first visit starts offline with the defaults', async () => {
    const context = await testContext(browser, {});
    const { page, errors } = await openGame(context, baseUrl + '?services=off');
    assert.equal((await get(page, 'services')).online, false);
    assert.equal(await get(page, 'RemoteConfigManager.maxBrick'), 210);
    assert.equal(await get(page, 'RemoteConfigManager.isLoaded'), false);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the services gone', () => {
  let server;
  let baseUrl;
  before(async () => {
    ({ child: server, url: baseUrl } = await startServer(root, ['--no-services']));
  });
  after(() => server?.kill());

  test('the page still starts, offline, with the defaults', async () => {
    const context = await testContext(browser, {});
    const { page } = await openGame(context, baseUrl);
    assert.equal((await get(page, 'services')).online, true); // it has an address, but nobody answers there
    assert.equal(await get(page, 'RemoteConfigManager.maxBrick'), 210);
    assert.equal(await get(page, 'RemoteConfigManager.isLoaded'), false);
    const lines = await logLines(page);
    assert.ok(lines.some((l) => l.includes('Remote document remote-config')), lines.join('\n'));
    await context.close();
  });
});

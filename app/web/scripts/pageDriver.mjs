// The browser tests' shared pieces: one server and one Chromium per test file (`useBrowser`), phone
// pages that draw the world only for a picture (`openGame`), and `driver(page)`, which drives the
// game through `window.mirelot.exec`: every answer is checked, and waits count the game's frames,
// never the wall clock.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { allowFrameHold, pageStarted } from './gameClock.mjs';
import { launchChromium } from './launchChromium.mjs';
import { startServer } from './startServer.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
export const WEB_ROOT = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
export const ARTIFACTS = join(here, 'artifacts');
export const OUTER = { timeout: 300000 }; // generous bound on wall time; the waits themselves count frames
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export { CHROMIUM_ARGS } from './launchChromium.mjs';

export function driver(page) {
  async function exec(command) {
    const a = await page.evaluate((c) => window.mirelot.exec(c), command);
    assert.equal(a.ok, true, `${JSON.stringify(command)} -> ${JSON.stringify(a)}`);
    return a;
  }
  const get = async (path) => (await exec({ cmd: 'get', path })).value;
  const set = (path, value) => exec({ cmd: 'set', path, value });
  // Plays the game on at once, inside the command: no frame of the page is waited for.
  const seconds = (s) => exec({ cmd: 'seconds', s });
  // Runs game frames until the state path holds the value; fails when the frames run out first.
  async function until(path, value, frames) {
    const a = await exec({ cmd: 'wait', path, op: 'equals', value, frames });
    assert.equal(a.met, true, `${path} never became ${JSON.stringify(value)} in ${frames} frames`);
  }
  // Lets the page draw what the game now holds: a few of its own frames.
  async function drawn(n = 3) {
    const f0 = await page.evaluate(() => window.mirelot.frames);
    await page.waitForFunction((f) => window.mirelot.frames >= f, f0 + n, OUTER);
  }
  return { exec, get, set, seconds, until, drawn };
}

// A page of this context draws the world only when asked (window.mirelot.draw()), as every one of
// its pictures does: in software WebGL a drawing costs many times the rest of a frame, so a test
// plays several times faster. `drawEveryFrame` keeps the page's own drawing (a test of the look
// of moving things, or of what a frame costs).
export async function testContext(browser, options = PHONE, { drawEveryFrame = false } = {}) {
  const context = await browser.newContext(options);
  if (drawEveryFrame || process.env.MIRELOT_DRAW_EVERY_FRAME) return context;
  await context.addInitScript(() => {
    window.mirelotDrawOnDemand = true;
  });
  const newPage = context.newPage.bind(context);
  context.newPage = async () => {
    const page = await newPage();
    const screenshot = page.screenshot.bind(page);
    page.screenshot = async (o) => {
      await page.evaluate(() => window.mirelot?.draw?.());
      return screenshot(o);
    };
    return page;
  };
  return context;
}

// One server and one Chromium for the test file: registers its before and after hooks; the
// returned object holds `url`, `browser` and `server` (the child, with `requests` when the server
// logs them) once `before` ran. `serverArgs` go to serve.mjs (`--webdav-root DIR`, ...).
export function useBrowser({ serverArgs = [] } = {}) {
  let started;
  const ready = new Promise((ok, fail) => (started = { ok, fail }));
  ready.catch(() => undefined);
  const session = {
    // resolves once the server and the browser are up (the file's own hooks may start first)
    ready,
    url: null,
    browser: null,
    server: null,
    requests: null,
    contexts: [],
    // A context as `testContext` makes it, closed with the browser.
    async context(options = PHONE, flags = {}) {
      await ready;
      const c = await testContext(session.browser, options, flags);
      session.contexts.push(c);
      return c;
    },
    // A phone page on the game (`query` like '?seed=5'), started and past the loader, with the
    // driver's calls, the page's errors gathered, and `shot(name)` for a picture in the artifacts.
    // `hold` lets the test hold its frames later (gameClock's holdFrames).
    async openGame(query = '', { options = PHONE, hold = false, drawEveryFrame = false } = {}) {
      const context = await session.context(options, { drawEveryFrame });
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      if (hold) await allowFrameHold(page);
      await page.goto(session.url + query);
      await pageStarted(page);
      const shot = (name) => page.screenshot({ path: join(ARTIFACTS, `${name}.png`) });
      return { context, page, errors, shot, ...driver(page) };
    },
  };
  before(async () => {
    try {
      mkdirSync(ARTIFACTS, { recursive: true });
      const s = await startServer(WEB_ROOT, serverArgs);
      Object.assign(session, { url: s.url, server: s.child, requests: s.requests });
      session.browser = await launchChromium();
      started.ok();
    } catch (e) {
      started.fail(e);
      throw e;
    }
  });
  after(async () => {
    await session.browser?.close();
    session.server?.kill();
  });
  return session;
}

// Drives the game in a page through `window.mirelot.exec` for the browser tests: every answer is
// checked, and waits count the game's frames, never the wall clock.
import assert from 'node:assert/strict';

export const OUTER = { timeout: 300000 }; // generous bound on wall time; the waits themselves count frames
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const CHROMIUM_ARGS = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export function driver(page) {
  async function exec(command) {
    const a = await page.evaluate((c) => window.mirelot.exec(c), command);
    assert.equal(a.ok, true, `${JSON.stringify(command)} -> ${JSON.stringify(a)}`);
    return a;
  }
  const get = async (path) => (await exec({ cmd: 'get', path })).value;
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
  return { exec, get, until, drawn };
}

// Waits for the browser tests, counted in the game's own frames and seconds as the page reports
// them. A busy machine draws fewer frames a second (each covers at most 0.1 s of play), so a wait
// in wall-clock time would give a slow machine less play than a fast one. The wall clock only
// bounds a wait from outside, generously, against a game that has stopped.
import assert from 'node:assert/strict';

const STALL_MS = 90_000; // no frame drawn for this long: the page has stopped
const WALL_MS_PER_GAME_SECOND = 60_000; // a page ten times slower than the slowest seen still passes

// A held page draws a frame only when a wait below lets it, each a fixed stretch of play after the
// last: however busy the machine, the game then sees the same frame time and a test the same play
// between two of its looks. A test that steers by touch holds its page, so its thumbs act after a
// known stretch of play instead of after whatever the machine managed meanwhile.
const held = new WeakMap(); // page -> seconds of play a frame

// Before the page loads: its frames can be held later; until then they run freely.
export async function allowFrameHold(page) {
  await page.addInitScript(() => {
    const realFrame = window.requestAnimationFrame.bind(window);
    const waiting = [];
    let now = 0;
    const hold = {
      on: false,
      frameMs: 0,
      waiting: () => waiting.length,
      // Back to the browser's own frames, the ones asked for meanwhile first.
      release() {
        hold.on = false;
        for (const cb of waiting.splice(0))
          realFrame((t) => {
            now = t;
            cb(t);
          });
      },
      // Runs n frames, each frameMs after the last; returns how many ran.
      run(n) {
        let ran = 0;
        for (; ran < n && waiting.length > 0; ++ran) {
          now += hold.frameMs;
          for (const cb of waiting.splice(0)) cb(now);
        }
        return ran;
      },
    };
    window.requestAnimationFrame = (cb) => {
      if (hold.on) return waiting.push(cb);
      return realFrame((t) => {
        now = t;
        cb(t);
      });
    };
    window.mirelotHold = hold;
  });
}

// From now on the page draws only when waited for, `frameSeconds` of play a frame.
export async function holdFrames(page, frameSeconds) {
  await page.evaluate((ms) => Object.assign(window.mirelotHold, { on: true, frameMs: ms }), frameSeconds * 1000);
  // The frame the page had asked for before the hold comes first, at its own time.
  await page.waitForFunction(() => window.mirelotHold.waiting() > 0, null, { polling: 10, timeout: STALL_MS });
  held.set(page, frameSeconds);
}

// The page draws on its own again.
export async function releaseFrames(page) {
  await page.evaluate(() => window.mirelotHold.release());
  held.delete(page);
}

async function runHeld(page, n) {
  const ran = await page.evaluate((k) => window.mirelotHold.run(k), n);
  assert.equal(ran, n, 'the held page stopped asking for frames');
}

// The frames the page has drawn and the game's clock, read together.
export function gameClock(page) {
  return page.evaluate(() => ({ frames: window.mirelot.frames, time: window.mirelot.exec({ cmd: 'state' }).state.time }));
}

// Polls `probe` until it returns something truthy; fails once `seconds` of play have gone by
// without it. `pollMs` only spaces the polls.
export async function untilPlayed(page, what, probe, seconds, { pollMs = 100 } = {}) {
  const start = await gameClock(page);
  const wallEnd = Date.now() + WALL_MS_PER_GAME_SECOND * seconds + STALL_MS;
  let seen = start;
  let seenAt = Date.now();
  for (;;) {
    const last = await probe();
    if (last) return last;
    const now = await gameClock(page);
    if (now.time > start.time + seconds) assert.fail(`${what}: not within ${seconds} s of play`);
    if (now.frames !== seen.frames) [seen, seenAt] = [now, Date.now()];
    else if (Date.now() - seenAt > STALL_MS) assert.fail(`${what}: the page drew no frame for ${STALL_MS / 1000} s (frame ${now.frames})`);
    if (Date.now() > wallEnd) assert.fail(`${what}: ${(now.time - start.time).toFixed(1)} s of play took longer than the outer bound`);
    if (held.has(page)) await runHeld(page, 1);
    else if (pollMs > 0) await new Promise((ok) => setTimeout(ok, pollMs));
  }
}

// Lets `seconds` of play go by.
export async function play(page, seconds) {
  if (held.has(page)) return runHeld(page, Math.max(1, Math.ceil(seconds / held.get(page) - 1e-6)));
  const { time } = await gameClock(page);
  await untilPlayed(page, `${seconds} s of play`, async () => (await gameClock(page)).time >= time + seconds, seconds + 1, { pollMs: 20 });
}

// Waits until the page has drawn `n` more frames.
export async function drawFrames(page, n = 1) {
  if (held.has(page)) return runHeld(page, n);
  const { frames } = await gameClock(page);
  await page.waitForFunction((f) => window.mirelot.frames >= f, frames + n, { polling: 10, timeout: STALL_MS * n });
}

// True in the page once the loader has handed over to the play scene and gone (its waits are game
// seconds: a look at the game's state, not a count of frames).
export function playSceneReady() {
  const m = window.mirelot;
  if (!m) return false;
  const s = m.exec({ cmd: 'state' }).state;
  return s.scene === 'Menu' && s.Intro == null;
}

// Waits for the page's first frames after a load, and for the loading scene to hand over to the
// play scene (once the remote configuration has answered, or not).
export async function pageStarted(page, frames = 3) {
  await page.waitForFunction((n) => window.mirelot && window.mirelot.frames >= n, frames, { timeout: STALL_MS * 2 });
  await page.waitForFunction(playSceneReady, null, { timeout: STALL_MS * 2, polling: 50 });
}

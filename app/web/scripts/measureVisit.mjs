// `node scripts/measureVisit.mjs [--root DIR] [--visits N]`: what a first visit costs, in Debian's
// Chromium headless: every byte the server sends for it (page, bundle, game core, service host,
// the service worker and what it caches), before the first frame and in all, the time from
// navigation to the first drawn frame, and the core's time per frame. Medians of N fresh visits.
import { freshVisits, median, printByPath, visitOptions } from './freshVisits.mjs';
import { untilGameCached } from './gameCached.mjs';

const { root, visits } = visitOptions(3, 50);
const OUTER = { timeout: 180000 };
const sum = (list) => list.reduce((n, r) => n + r.bytes, 0);

const runs = await freshVisits(root, visits, async (page, server) => {
  await page.goto(server.url);
  await page.waitForFunction(() => window.mirelot && window.mirelot.firstFrameMs !== null, null, OUTER);
  const { firstFrameMs, firstFrameAt, stages } = await page.evaluate(() => {
    // Where the time before the first frame went: when each file had arrived, and the page's marks.
    const stages = {};
    for (const r of performance.getEntriesByType('resource')) {
      const name = new URL(r.name).pathname.slice(1);
      if (['main.js', 'mirelot.mjs', 'mirelot.wasm'].includes(name)) stages[`${name} arrived`] = r.responseEnd;
    }
    for (const m of performance.getEntriesByType('mark')) if (m.name.startsWith('mirelot:')) stages[m.name.slice(8)] = m.startTime;
    stages['first step (core)'] = window.mirelot.stepMs[0];
    stages['first render'] = window.mirelot.renderMs[0];
    return { firstFrameMs: window.mirelot.firstFrameMs, firstFrameAt: performance.timeOrigin + window.mirelot.firstFrameMs, stages };
  });
  await untilGameCached(page, { timeout: OUTER.timeout, polling: 100 });
  // the game's own requests after start-up (the remote configuration) have answered by now
  await page.waitForFunction(() => window.mirelot.exec({ cmd: 'state' }).state.scene === 'Menu', null, OUTER);
  await new Promise((ok) => setTimeout(ok, 500));
  const frameMs = [];
  for (let i = 0; i < 3; i++) {
    frameMs.push(
      await page.evaluate(() => {
        const t0 = performance.now();
        window.mirelot.exec({ cmd: 'frames', n: 600 });
        return (performance.now() - t0) / 600;
      }),
    );
  }
  const served = server.requests.map((r) => ({ ...r }));
  const beforeFirstFrame = sum(served.filter((r) => r.at <= firstFrameAt));
  return { firstFrameMs, beforeFirstFrame, total: sum(served), frameMs: median(frameMs), served, stages };
});

const last = runs.at(-1);
console.log(`root ${root}, ${visits} fresh visits (medians)`);
console.log(`first frame ${median(runs.map((r) => r.firstFrameMs)).toFixed(0)} ms after navigation (each: ${runs.map((r) => r.firstFrameMs.toFixed(0)).join(', ')})`);
const stageNames = [...new Set(runs.flatMap((r) => Object.keys(r.stages)))];
const durations = new Set(['first step (core)', 'first render']);
console.log('before the first frame (medians; ms after navigation, durations marked):');
for (const n of stageNames.sort((a, b) => (durations.has(a) - durations.has(b)) || median(runs.map((r) => r.stages[a] ?? 0)) - median(runs.map((r) => r.stages[b] ?? 0))))
  console.log(`  ${n}${durations.has(n) ? ' (took)' : ''}: ${median(runs.map((r) => r.stages[n] ?? NaN)).toFixed(0)} (each: ${runs.map((r) => (r.stages[n] ?? NaN).toFixed(0)).join(', ')})`);
console.log(`bytes before the first frame ${median(runs.map((r) => r.beforeFirstFrame))}, whole visit ${median(runs.map((r) => r.total))}`);
console.log(`core 'frames' ${median(runs.map((r) => r.frameMs)).toFixed(4)} ms per frame`);
printByPath('the last visit, per path (bytes of each answer):', last.served);

// `node scripts/measureFrames.mjs --save DIR [--root DIR] [--rates 1,4] [--frames 600]`: the page's
// own frame in headless Chromium at 390x844 (device scale 3), on a save a player has played
// (DIR holds SaveData.dat and Preferences.json, as `mirelot bot --data-dir` leaves them): the
// frame callback's time, the draw calls, the shader programs linked after the start card and the
// bytes of HUD changes the core sends, at the market while it sells and walking about, with the
// CPU slowed by each rate through the debugging protocol. Phases are counted in page frames, each
// one frame of play.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { launchChromium } from './launchChromium.mjs';
import { startServer } from './startServer.mjs';
import { pageStarted } from './gameClock.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { values: opts } = parseArgs({
  options: { root: { type: 'string' }, save: { type: 'string' }, rates: { type: 'string', default: '1,4' }, frames: { type: 'string', default: '600' } },
});
const root = resolve(opts.root ?? join(here, '../../build/web'));
const saveDir = opts.save;
if (!saveDir) throw new Error('--save DIR (a played save: SaveData.dat, Preferences.json) is required');
const rates = opts.rates.split(',').map(Number);
const frames = Number(opts.frames);
if (!Number.isInteger(frames) || frames < 10 || frames > 10000) throw new Error('--frames takes 10..10000');
const OUTER = { timeout: 600000 };
const MARKET = { name: 'Market 20/-20', x: 19.3, z: -19.3 };
const save = readFileSync(join(saveDir, 'SaveData.dat'), 'latin1');
const prefs = readFileSync(join(saveDir, 'Preferences.json'), 'utf8');

const pct = (a, p) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length ? s[Math.min(s.length - 1, Math.floor((p / 100) * s.length))] : NaN;
};
const note = (text) => process.stderr.write(`${new Date().toISOString().slice(11, 19)} ${text}\n`);
const mean = (a) => a.reduce((n, v) => n + v, 0) / Math.max(a.length, 1);

// Waits until the page has drawn n more frames; the wall clock only bounds it.
async function drawn(page, n) {
  const f0 = await page.evaluate(() => window.mirelot.frames);
  await page.waitForFunction((f) => window.mirelot.frames >= f, f0 + n, { ...OUTER, polling: 100 });
}

// The last n frames' figures, read from the page.
function lastFrames(page, n) {
  return page.evaluate((k) => {
    const m = window.mirelot;
    const tail = (a) => a.slice(-k);
    return { frameMs: tail(m.frameMs), drawCalls: tail(m.drawCalls), uiBytes: tail(m.uiBytes) };
  }, n);
}

function summary(name, f) {
  const over = f.frameMs.filter((v) => v > 1000 / 60).length;
  return {
    name,
    meanMs: mean(f.frameMs),
    p95Ms: pct(f.frameMs, 95),
    maxMs: Math.max(...f.frameMs),
    overBudget: over,
    overShare: (100 * over) / f.frameMs.length,
    drawCallsP50: pct(f.drawCalls, 50),
    drawCallsMax: Math.max(...f.drawCalls),
    uiBytesPerFrame: mean(f.uiBytes),
  };
}

const server = await startServer(root);
const browser = await launchChromium();
const results = [];
try {
  for (const rate of rates) {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    try {
      await context.addInitScript(
        ([s, p]) => {
          if (sessionStorage.getItem('mirelot:bench')) return;
          sessionStorage.setItem('mirelot:bench', '1');
          localStorage.clear();
          localStorage.setItem('mirelot:file:SaveData.dat', s);
          localStorage.setItem('mirelot:preferences', p);
        },
        [save, prefs],
      );
      const page = await context.newPage();
      page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
      await page.goto(`${server.url}?services=off`);
      await pageStarted(page);
      note(`x${rate}: the play scene is ready`);
      // The start card ("Tap to play"): every program the game shows should be linked by now.
      const atStartCard = await page.evaluate(() => window.mirelot.programs());
      await page.evaluate(() => window.mirelot.exec({ cmd: 'tap' }));
      await drawn(page, 30);
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      // At the market with plorts to sell: coins tick, pieces fly, the HUD changes every frame.
      await page.evaluate((m) => {
        const x = window.mirelot.exec;
        x({ cmd: 'teleport', x: m.x, z: m.z });
        for (let k = 0; k < 3; k++) x({ cmd: 'set', path: `GameManager.plortCount.${k}`, value: 400 });
      }, MARKET);
      await drawn(page, frames);
      note(`x${rate}: market done`);
      const market = summary(`x${rate} market`, await lastFrames(page, frames));
      // Walking: a square about the island's middle, a side every quarter of the frames.
      const sides = [[0, 1], [1, 0], [0, -1], [-1, 0]];
      await page.evaluate(() => window.mirelot.exec({ cmd: 'teleport', x: 0, z: -8 }));
      for (const [x, y] of sides) {
        await page.evaluate(([a, b]) => window.mirelot.exec({ cmd: 'joystick', x: a, y: b }), [x, y]);
        await drawn(page, frames / 4);
      }
      await page.evaluate(() => window.mirelot.exec({ cmd: 'joystick', x: 0, y: 0 }));
      const walking = summary(`x${rate} walking`, await lastFrames(page, frames));
      const later = await page.evaluate(() => window.mirelot.programs());
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      const quality = await page.evaluate(() => window.mirelot.quality());
      results.push({ rate, atStartCard, linkedAfter: later - atStartCard, phases: [market, walking], quality });
    } finally {
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.child.kill();
}

console.log(`root ${root}, ${frames} frames a phase, 390x844 at device scale 3`);
for (const r of results) {
  const q = r.quality ? `, drawn at last at ${r.quality.pixelRatio} pixels a CSS pixel with a ${r.quality.shadowSize} shadow map` : '';
  console.log(`x${r.rate}: programs at the start card ${r.atStartCard}, linked after it ${r.linkedAfter}${q}`);
  for (const p of r.phases)
    console.log(
      `  ${p.name}: frame mean ${p.meanMs.toFixed(2)} ms, p95 ${p.p95Ms.toFixed(2)}, max ${p.maxMs.toFixed(1)}, over 16.7 ms ${p.overBudget} (${p.overShare.toFixed(1)} %), ` +
        `draw calls p50 ${p.drawCallsP50} max ${p.drawCallsMax}, ui bytes a frame ${p.uiBytesPerFrame.toFixed(0)}`,
    );
}
// The lines bench/all reads: the worst phase of each rate, and over both rates where one goal holds for both.
const worst = (pick, list = results) => Math.max(...list.flatMap((r) => r.phases.map(pick)));
for (const r of results) {
  console.log(`figure x${r.rate} frame mean ms: ${worst((p) => p.meanMs, [r]).toFixed(2)}`);
  console.log(`figure x${r.rate} frames over 16.7 ms percent: ${worst((p) => p.overShare, [r]).toFixed(2)}`);
}
console.log(`figure programs linked after the start card: ${Math.max(...results.map((r) => r.linkedAfter))}`);
console.log(`figure draw calls p50: ${worst((p) => p.drawCallsP50)}`);
console.log(`figure ui bytes a frame selling: ${Math.max(...results.map((r) => r.phases[0].uiBytesPerFrame)).toFixed(0)}`);

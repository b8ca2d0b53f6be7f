// `node scripts/slowVisit.mjs [--root DIR] [--visits N]`: a first visit on a slow phone network
// (1.6 Mbps down, 750 kbps up, 150 ms round trips, as Lighthouse's mobile preset, set through the
// debugging protocol) in Debian's Chromium headless: the bytes the server sent until the start
// card showed, the time from navigation to the first drawn frame and to "Tap to play", each the
// median of N fresh visits, printed beside its goal.
import { freshVisits, median, printByPath, visitOptions } from './freshVisits.mjs';

const { root, visits } = visitOptions(3, 20);
const NETWORK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const GOALS = { bytes: 380, firstFrame: 2.0, tapToPlay: 4.5 };
const OUTER = { timeout: 300000 };

const runs = await freshVisits(root, visits, async (page, server, context, v) => {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', NETWORK);
  await page.goto(server.url, { waitUntil: 'commit' });
  // The start card's words on a drawn frame: checked once a display frame, in the page.
  const tapAt = await page.waitForFunction(
    () => {
      for (const e of document.querySelectorAll('#hud .widget-text'))
        if (e.textContent === 'Tap to play' && e.getClientRects().length > 0) return performance.now();
      return false;
    },
    null,
    { ...OUTER, polling: 'raf' },
  );
  const tap = await tapAt.jsonValue();
  const firstFrame = await page.evaluate(() => window.mirelot.firstFrameMs);
  const origin = await page.evaluate(() => performance.timeOrigin);
  const served = server.requests.filter((r) => r.at <= origin + tap);
  const bytes = served.reduce((n, r) => n + r.bytes, 0);
  console.log(`visit ${v + 1}: first frame ${(firstFrame / 1000).toFixed(2)} s, "Tap to play" ${(tap / 1000).toFixed(2)} s, ${(bytes / 1000).toFixed(1)} kB`);
  return { firstFrame, tap, bytes, served };
});

printByPath('the last visit until the start card, per path (bytes of each answer):', runs.at(-1).served);
const line = (name, value, goal, unit) => console.log(`${name}: ${value} ${unit}   goal <= ${goal} ${unit}   ${Number(value) <= goal ? 'yes' : 'NO'}`);
console.log(`slow network (1.6 Mbps, 150 ms), median of ${visits} fresh visits:`);
line('over the wire until "Tap to play"', (median(runs.map((r) => r.bytes)) / 1000).toFixed(1), GOALS.bytes, 'kB');
line('first frame', (median(runs.map((r) => r.firstFrame)) / 1000).toFixed(2), GOALS.firstFrame, 's');
line('"Tap to play"', (median(runs.map((r) => r.tap)) / 1000).toFixed(2), GOALS.tapToPlay, 's');

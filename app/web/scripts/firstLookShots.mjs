// Pictures of what a new player looks at first, from two web builds side by side in folders:
//   node scripts/firstLookShots.mjs [--before DIR] [--after DIR] [--out DIR]
// (after defaults to build/web, out to /tmp/firstlook-shots; a missing --before is skipped).
// Each build gets <out>/<label>/<size>-<moment>.png at 390x844, 360x640 and 1280x800 for the
// start card, a toast, the barn, the free chest and the shop. The moments are set up through
// `window.mirelot.exec`, waits in game frames.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { launchChromium } from './launchChromium.mjs';
import { startServer } from './startServer.mjs';
import { pageStarted } from './gameClock.mjs';
import { driver } from './pageDriver.mjs';
import { hatched, intoCorral, playing } from './firstMoments.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const { values: opts } = parseArgs({
  options: { before: { type: 'string' }, after: { type: 'string', default: join(here, '../../build/web') }, out: { type: 'string', default: '/tmp/firstlook-shots' } },
});

const phone = (width, height, scale) => ({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
const SIZES = { '390x844': phone(390, 844, 3), '360x640': phone(360, 640, 2), '1280x800': { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 } };

const panelShown = async (d, name, frames = 300) => {
  for (let f = 0; f < frames && !(await d.get('hud.panels')).includes(name); f += 5) await d.exec({ cmd: 'frames', n: 5 });
};

// In order, on one page load per size: each moment starts from where the last one left off.
const MOMENTS = [
  ['1-start-card', async () => {}],
  ['2-toast', async (d) => {
    await playing(d);
    await d.exec({ cmd: 'set', path: 'GameManager.playerCoin', value: 5000 });
    await intoCorral(d);
    await hatched(d);
    await d.exec({ cmd: 'frames', n: 20 });
  }],
  ['3-barn', async (d) => {
    await d.exec({ cmd: 'teleport', x: 0, z: 30 });
    await d.exec({ cmd: 'seconds', s: 0.2 });
    await d.exec({ cmd: 'teleport', x: 0, z: 42 });
    await d.exec({ cmd: 'seconds', s: 0.5 });
  }],
  ['4-free-chest', async (d) => {
    await d.exec({ cmd: 'teleport', x: 0, z: 0 });
    await d.exec({ cmd: 'seconds', s: 0.5 });
    for (const p of await d.get('hud.panels')) await d.exec({ cmd: 'click', widget: `PlayCanvas/${p}/closeButton` }).catch(() => {});
    await d.exec({ cmd: 'click', widget: 'PlayCanvas/shopButton' });
    await panelShown(d, 'shopPanel', 60);
    await d.exec({ cmd: 'seconds', s: 0.5 });
  }],
  ['5-shop', async (d) => {
    await d.exec({ cmd: 'click', widget: 'PlayCanvas/shopPanel/outfitTab' });
    await d.exec({ cmd: 'seconds', s: 0.5 });
  }],
];

async function shoot(browser, label, root) {
  const { child: server, url } = await startServer(root);
  try {
    for (const [size, options] of Object.entries(SIZES)) {
      const dir = join(opts.out, label);
      mkdirSync(dir, { recursive: true });
      const context = await browser.newContext(options);
      const page = await context.newPage();
      await page.goto(url + '?seed=7');
      await pageStarted(page);
      const d = driver(page);
      for (const [moment, set] of MOMENTS) {
        try {
          await set(d);
          await d.drawn(5);
          await page.screenshot({ path: join(dir, `${size}-${moment}.png`) });
          console.log(`${label} ${size} ${moment}`);
        } catch (e) {
          console.log(`${label} ${size} ${moment}: not reached (${e.message.split('\n')[0]})`);
        }
      }
      await context.close();
    }
  } finally {
    server.kill();
  }
}

const browser = await launchChromium();
try {
  if (opts.before) await shoot(browser, 'before', resolve(opts.before));
  await shoot(browser, 'after', resolve(opts.after));
} finally {
  await browser.close();
}

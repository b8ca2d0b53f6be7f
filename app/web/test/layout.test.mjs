// Text that reads at the sizes a player brings: two phones (390x844, 360x640) and a desktop window
// (1280x800). One page load per size serves a table of texts: the start card, the hatch hint, a
// toast, the level star and the tool shop's panel. Each is checked for its ink's contrast (from
// the computed styles: against a solid dark outline, or else against the box drawn under it), for
// staying on its one line inside its box, and the toast for touching no button; the desktop
// window, with no touch seen, words its prompts for the mouse and shows no touch stick; and the
// banner strip is never up before its picture.
import { mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { pageStarted } from '../scripts/gameClock.mjs';
import { startServer } from '../scripts/startServer.mjs';
import { OUTER, driver } from '../scripts/pageDriver.mjs';
import { launchChromium } from '../scripts/launchChromium.mjs';
import { intoCorral, playing } from '../scripts/firstMoments.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const root = resolve(process.env.MIRELOT_WEB_ROOT || join(here, '../../build/web'));
const artifacts = join(here, 'artifacts');

const phone = (width, height, scale) => ({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
const SIZES = [
  ['390x844', phone(390, 844, 3)],
  ['360x640', phone(360, 640, 2)],
  ['1280x800', { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 }],
];

// What each moment shows, and the texts to read in it: [widget path, whether it must stay on one line].
const MOMENTS = [
  ['the start card', async () => {}, [['PlayCanvas/touchPanel', false]]],
  ['the hatch hint', async (d) => {
    await playing(d);
    await intoCorral(d);
    await d.exec({ cmd: 'click', widget: 'PlayCanvas/playButtons/hatchEggButton' });
    await d.exec({ cmd: 'seconds', s: 0.5 });
  }, [['PlayCanvas/hatchPanel', false]]],
  ['a toast and a two-digit level', async (d) => {
    await d.exec({ cmd: 'pointer', x: 540, y: 500, down: true });
    await d.until('farms.0/0.farmStateName', 'OneSlime', 1200);
    await d.exec({ cmd: 'pointer', x: 540, y: 500, down: false });
    await d.exec({ cmd: 'set', path: 'GameManager.playerLevel', value: 20 });
    await d.exec({ cmd: 'frames', n: 6 });
  }, [['PlayCanvas/noticeCard/noticeText', true], ['PlayCanvas/topLeft/levelText', true]]],
  ['the tool shop', async (d) => {
    await d.exec({ cmd: 'set', path: 'GameManager.playerCoin', value: 5000 });
    await d.exec({ cmd: 'walk_to', target: 'ToolShop 20/20', timeout: 2400 });
    await d.exec({ cmd: 'frames', n: 60 });
    assert.ok((await d.get('hud.panels')).includes('toolShopPanel'));
  }, [['PlayCanvas/toolShopPanel', false]]],
];

// Every shown text under the path, read from the page as drawn.
function readTexts(prefix) {
  const rgba = (s) => {
    const m = /rgba?\(([^)]+)\)/.exec(s ?? '');
    if (!m) return null;
    const [r, g, b, a = 1] = m[1].split(/[ ,/]+/).filter(Boolean).map(Number);
    return { r, g, b, a };
  };
  const lum = ({ r, g, b }) => {
    const f = (c) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  const ratio = (a, b) => {
    const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  const visible = (el) => {
    const r = el.getBoundingClientRect();
    return r.width > 0 && r.height > 0 && Number(getComputedStyle(el).opacity) > 0.05;
  };
  const widgets = [...document.querySelectorAll('#hud .widget')].filter(visible);
  // The inks a shadow list draws as a solid outline: four or more opaque, unblurred, close shadows.
  const outline = (shadow) => {
    const parts = (shadow ?? '').split(/,(?![^(]*\))/).map((p) => ({ c: rgba(p), n: (p.replace(/rgba?\([^)]*\)/, '').match(/-?[\d.]+px/g) ?? []).map(parseFloat) }));
    const solid = parts.filter((p) => p.c && p.c.a >= 0.95 && (p.n[2] ?? 0) === 0 && Math.hypot(p.n[0] ?? 0, p.n[1] ?? 0) >= 0.9);
    return solid.length >= 4 ? solid[0].c : null;
  };
  // The opaque boxes drawn under a point below a z-order: the cream card reads as both its ends.
  const under = (el, x, y) => {
    const z = Number(el.style.zIndex || 0);
    const below = widgets.filter((w) => w !== el && !w.classList.contains('widget-text') && Number(w.style.zIndex || 0) < z).filter((w) => {
      const r = w.getBoundingClientRect();
      return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    });
    below.sort((a, b) => Number(b.style.zIndex || 0) - Number(a.style.zIndex || 0));
    for (const w of below) {
      const s = getComputedStyle(w);
      if (w.classList.contains('card') || w.classList.contains('popup')) return [rgba('rgb(255,253,246)'), rgba('rgb(255,236,204)')];
      const c = rgba(s.backgroundColor);
      if (c && c.a >= 0.9 && s.backgroundImage === 'none') return [c];
    }
    return [];
  };
  const buttons = widgets.filter((w) => w.classList.contains('widget-button')).map((w) => w.getBoundingClientRect());
  return widgets
    .filter((el) => el.classList.contains('widget-text') && (el.dataset.path ?? '').startsWith(prefix) && el.textContent.trim())
    .map((el) => {
      const s = getComputedStyle(el);
      const ink = rgba(s.color);
      const line = outline(s.textShadow);
      const range = document.createRange();
      range.selectNodeContents(el);
      const glyphs = range.getBoundingClientRect();
      const tops = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
      const box = el.getBoundingClientRect();
      const behind = under(el, glyphs.left + glyphs.width / 2, glyphs.top + glyphs.height / 2);
      const contrasts = [line ? ratio(ink, line) : 0, behind.length ? Math.min(...behind.map((b) => ratio(ink, b))) : 0];
      // a toast's card, or else the glyphs, must keep off the buttons
      const card = el.parentElement?.querySelector(`[data-path="${el.dataset.path.replace(/\/[^/]+$/, '')}"]`);
      const own = card && card.classList.contains('popup') ? card.getBoundingClientRect() : glyphs;
      const hit = (r) => own.left < r.right && r.left < own.right && own.top < r.bottom && r.top < own.bottom;
      return {
        path: el.dataset.path,
        text: el.textContent,
        contrast: Math.round(Math.max(...contrasts) * 100) / 100,
        lines: tops.size,
        inside: glyphs.left >= box.left - 1 && glyphs.right <= box.right + 1,
        onScreen: glyphs.left >= 0 && glyphs.right <= innerWidth,
        touchesButton: buttons.some(hit),
        fontPx: parseFloat(s.fontSize),
      };
    });
}

// Every page frame: whether the banner strip is up, and up before its picture has loaded.
function watchBanner() {
  window.bannerSeen = { up: 0, blank: 0 };
  const tick = () => {
    const strip = document.querySelector('[data-path="AdCanvas/banner"]');
    const creative = document.querySelector('[data-path="AdCanvas/banner/bannerCreative"]');
    if (strip && getComputedStyle(strip).visibility !== 'hidden' && Number(getComputedStyle(strip).opacity) > 0) {
      const url = /url\("([^"]+)"\)/.exec(creative ? getComputedStyle(creative).backgroundImage : '')?.[1];
      const loaded = !!url && performance.getEntriesByName(url).some((e) => e.initiatorType !== 'fetch' && e.responseEnd > 0);
      window.bannerSeen.up++;
      if (!loaded) window.bannerSeen.blank++;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

let server;
let baseUrl;
let browser;

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  ({ child: server, url: baseUrl } = await startServer(root));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.kill();
});

for (const [size, options] of SIZES) {
  describe(`texts that read at ${size}`, { concurrency: false }, () => {
    let context;
    let page;
    let d;
    const errors = [];
    before(async () => {
      context = await browser.newContext(options);
      page = await context.newPage();
      await page.addInitScript(watchBanner);
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(baseUrl + '?seed=11', OUTER);
      await pageStarted(page);
      d = driver(page);
      await page.waitForFunction(() => document.querySelector('[data-path="PlayCanvas/touchPanel/hint"]'), null, OUTER);
    });
    after(() => context?.close());

    for (const [moment, set, texts] of MOMENTS) {
      test(moment, async () => {
        await set(d);
        await d.drawn(4);
        await page.screenshot({ path: join(artifacts, `layout-${size}-${moment.replace(/\W+/g, '-')}.png`) });
        for (const [path, oneLine] of texts) {
          const read = await page.evaluate(readTexts, path);
          assert.ok(read.length > 0, `${path}: no text shown`);
          for (const t of read) {
            const say = `${size} ${JSON.stringify(t)}`;
            assert.ok(t.contrast >= 4.5, `contrast under 4.5:1: ${say}`);
            assert.ok(t.onScreen, `off the screen: ${say}`);
            if (oneLine) {
              assert.equal(t.lines, 1, `wraps: ${say}`);
              assert.ok(t.inside, `spills out of its box: ${say}`);
              assert.ok(t.fontPx >= 10, `too small to read: ${say}`);
            }
            if (/noticeText/.test(t.path)) assert.equal(t.touchesButton, false, `the toast touches a button: ${say}`);
          }
        }
        // a mouse and keyboard player is told to click, shown the keys, and shown no touch stick
        const mouse = !options.hasTouch;
        if (moment === 'the start card') {
          const hint = await page.locator('[data-path="PlayCanvas/touchPanel/hint"]').textContent();
          assert.equal(hint, mouse ? 'Click to play · WASD to move' : 'Tap to play');
        }
        const sticks = await page.evaluate(() => [...document.querySelectorAll('#stick, #knob, .widget-joystick, [data-path^="PlayCanvas/joystick/"]')].filter((e) => e.getBoundingClientRect().width > 0 && getComputedStyle(e).visibility !== 'hidden').length);
        if (mouse) assert.equal(sticks, 0, 'a touch stick shown to a mouse');
        else if (moment === 'a toast and a two-digit level') assert.ok(sticks > 0, 'no stick on a phone');
        if (moment === 'the tool shop') {
          const banner = await page.evaluate(() => window.bannerSeen);
          assert.ok(banner.up > 0, 'the banner strip came up');
          assert.equal(banner.blank, 0, `the banner strip up blank for ${banner.blank} frames`);
        }
        assert.deepEqual(errors, []);
      });
    }
  });
}

// The HUD's pictures, drawn as SVG by sprite name: no image files are shipped. Plort icons take
// their kind's colour from the slime catalogue.
import { SHOP_ICONS } from './shopIcons';
import { KINDS } from './textures';

const cache = new Map<string, string | null>();

function url(svg: string): string {
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
}

function svg(body: string, view = '0 0 64 64'): string {
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="${view}">${body}</svg>`;
}

function lighten(hex: string, f: number): string {
  const n = parseInt(hex.slice(1), 16);
  const ch = (s: number) => Math.round(((n >> s) & 255) + (255 - ((n >> s) & 255)) * f);
  return `rgb(${ch(16)},${ch(8)},${ch(0)})`;
}
function darken(hex: string, f: number): string {
  const n = parseInt(hex.slice(1), 16);
  const ch = (s: number) => Math.round(((n >> s) & 255) * (1 - f));
  return `rgb(${ch(16)},${ch(8)},${ch(0)})`;
}

const COIN = svg(`<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff3a6"/><stop offset=".5" stop-color="#ffcb2f"/><stop offset="1" stop-color="#f29b13"/></linearGradient></defs>
<circle cx="32" cy="34" r="27" fill="#b9720f"/><circle cx="32" cy="31" r="27" fill="url(#g)"/><circle cx="32" cy="31" r="19" fill="none" stroke="#e8950f" stroke-width="3.5"/>
<path d="M32 18l3.9 8.2 9 1.1-6.6 6.2 1.7 8.9L32 38l-8 4.4 1.7-8.9-6.6-6.2 9-1.1z" fill="#fff7cf"/>`);

const GEM = svg(`<path d="M12 24 22 10h20l10 14-20 32z" fill="#2fb2ea" stroke="#0f5f8c" stroke-width="3" stroke-linejoin="round"/>
<path d="M22 10h20l-6 14H28z" fill="#9fe8ff"/><path d="M36 24h16L32 56z" fill="#1b8ac4"/><path d="M12 24h16l4 32z" fill="#5fd0ff"/>`);

const STAR = svg(`<path d="M32 5l8.2 17.3 18.9 2.4-13.8 13 3.5 18.7L32 47.2l-16.8 9.2 3.5-18.7-13.8-13 18.9-2.4z" fill="#ffd23f" stroke="#d98b00" stroke-width="3.5" stroke-linejoin="round"/>`);

const BRICK = svg(`<rect x="6" y="16" width="52" height="34" rx="5" fill="#b3502d"/><rect x="6" y="12" width="52" height="34" rx="5" fill="#d9703f"/>
<path d="M6 29h52M24 12v17M42 29v17" stroke="#9c3f20" stroke-width="3"/>`);

// A cog: four crossed bars for its teeth under a disc, its shadow below.
const cog = (fill: string, y: number, hole: string) => `<g fill="${fill}" transform="translate(32 ${y})">${[0, 45, 90, 135]
  .map((a) => `<rect x="-5.5" y="-26" width="11" height="52" rx="3" transform="rotate(${a})"/>`)
  .join('')}<circle r="18"/>${hole ? `<circle r="7.5" fill="${hole}"/>` : ''}</g>`;
const GEAR = svg(cog('#4b5a73', 34, '') + cog('#dfe6f1', 31, '#4b5a73'));

function plort(color: string): string {
  return svg(`<path d="M32 4 54 18v26L32 60 10 44V18z" fill="${darken(color, 0.35)}"/>
<path d="M32 4 54 18 32 30 10 18z" fill="${lighten(color, 0.45)}"/><path d="M10 18l22 12v30L10 44z" fill="${color}"/>
<path d="M54 18 32 30v30l22-16z" fill="${darken(color, 0.15)}"/><path d="M18 20l8-5" stroke="#fff" stroke-width="3" stroke-linecap="round" opacity=".8"/>`);
}

const CARROT = svg(`<path d="M40 22 14 56c-2 3 1 5 4 3l30-28z" fill="#ff8a1f" stroke="#c85f00" stroke-width="2.5" stroke-linejoin="round"/>
<path d="M22 44l5 3M29 35l5 3" stroke="#c85f00" stroke-width="2.5" stroke-linecap="round"/>
<path d="M42 22c2-8 8-12 14-12-2 6-6 10-12 12zM42 22c-4-6-4-12 0-16 3 5 3 10 0 16zM44 24c6-2 12 0 14 4-6 1-10 0-14-4z" fill="#4caf50"/>`);

const STOP = svg(`<path d="M22 6h20l16 16v20L42 58H22L6 42V22z" fill="#e5484d" stroke="#fff" stroke-width="4" stroke-linejoin="round"/><rect x="22" y="22" width="20" height="20" rx="3" fill="#fff"/>`);
const TOOL = svg(`<rect x="8" y="26" width="34" height="16" rx="6" fill="#3fb6ff" stroke="#1f5f8c" stroke-width="3"/><path d="M42 22h10l6 6v12l-6 6H42z" fill="#9ad7ff" stroke="#1f5f8c" stroke-width="3" stroke-linejoin="round"/><rect x="14" y="40" width="10" height="16" rx="3" fill="#8d6e63"/>`);
const RING = svg(`<circle cx="32" cy="32" r="25" fill="none" stroke="#ffd23f" stroke-width="10"/><circle cx="32" cy="32" r="25" fill="none" stroke="#fff" stroke-opacity=".5" stroke-width="3"/>`);
const SWIRL = svg(`<path d="M10 14h44M14 26h36M18 38h28M22 50h20" stroke="#fff" stroke-width="6" stroke-linecap="round"/>
<circle cx="32" cy="58" r="4" fill="#fff"/>`);

const EGG = svg(`<ellipse cx="32" cy="36" rx="20" ry="25" fill="#fff3d6" stroke="#c89a5a" stroke-width="3"/><circle cx="25" cy="30" r="4" fill="#f0b070"/><circle cx="38" cy="42" r="5" fill="#f0b070"/><circle cx="36" cy="22" r="3" fill="#f0b070"/>`);

const HATCH = svg(`<path d="M12 38c0 14 9 22 20 22s20-8 20-22z" fill="#fff3d6" stroke="#c89a5a" stroke-width="3"/>
<path d="M12 36l8-6 6 6 6-8 6 8 6-6 8 6" fill="none" stroke="#c89a5a" stroke-width="3" stroke-linejoin="round"/>
<path d="M20 24c0-10 6-18 12-18s12 8 12 18l-6-4-6 6-6-6z" fill="#fff3d6" stroke="#c89a5a" stroke-width="3" stroke-linejoin="round"/>`);

const DICE = svg(`<rect x="10" y="10" width="44" height="44" rx="10" fill="#fff" stroke="#7e57c2" stroke-width="4"/>
<circle cx="22" cy="22" r="4.5" fill="#7e57c2"/><circle cx="32" cy="32" r="4.5" fill="#7e57c2"/><circle cx="42" cy="42" r="4.5" fill="#7e57c2"/>`);

const SHOP = svg(`<path d="M10 26h44l-3 30H13z" fill="#fff" /><path d="M8 14h48l4 12H4z" fill="#ff5a5a"/><path d="M16 14l-4 12M28 14l-2 12M36 14l2 12M48 14l4 12" stroke="#fff" stroke-width="4"/><rect x="26" y="36" width="12" height="20" rx="2" fill="#5b8def"/>`);

const HANDLE = svg(`<defs><radialGradient id="h" cx=".4" cy=".35" r=".7"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#d6e6f5"/></radialGradient></defs><circle cx="32" cy="32" r="29" fill="url(#h)" stroke="rgba(40,70,110,.35)" stroke-width="3"/>`);

// The same ribbon without words, for a panel that writes its own on it.
const RIBBON_PLAIN = svg(`<path d="M4 8h92l-10 16 10 16H4z" fill="#ff4f81"/>`, '0 0 100 48');

// From the kind held now to the kind a reroll may give.
const ARROW = svg(`<path d="M6 24h30V12l22 20-22 20V40H6z" fill="#ffb22e" stroke="#a8620a" stroke-width="3" stroke-linejoin="round"/>`);

const RIBBON = svg(`<path d="M4 8h92l-10 16 10 16H4z" fill="#ff4f81"/><text x="48" y="30" font-family="system-ui,sans-serif" font-size="20" font-weight="900" fill="#fff" text-anchor="middle">DEAL</text>`, '0 0 100 48');

const BARN = svg(`<path d="M6 30 32 8l26 22v28H6z" fill="#c8463a" stroke="#7a241c" stroke-width="3" stroke-linejoin="round"/>
<path d="M2 31 32 5l30 26" fill="none" stroke="#5d4037" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>
<rect x="26" y="18" width="12" height="9" fill="#fff"/><rect x="18" y="34" width="28" height="24" fill="#a3372c" stroke="#fff" stroke-width="3"/>
<path d="M18 34l28 24M46 34 18 58" stroke="#fff" stroke-width="3"/>`);

const LOCK = svg(`<path d="M20 28v-7a12 12 0 0 1 24 0v7" fill="none" stroke="#d7dde3" stroke-width="6"/>
<rect x="13" y="27" width="38" height="30" rx="6" fill="#ffc83d" stroke="#b7830c" stroke-width="3"/><circle cx="32" cy="39" r="4.5" fill="#6b4a06"/><rect x="30" y="41" width="4" height="9" rx="2" fill="#6b4a06"/>`);

// A ranch hand in overalls, its cap in the colour of the kind it works.
function worker(color: string): string {
  return svg(`<circle cx="32" cy="32" r="30" fill="${lighten(color, 0.7)}"/>
<path d="M12 62c0-12 9-19 20-19s20 7 20 19z" fill="#3d6fb6"/><rect x="24" y="46" width="16" height="12" rx="2" fill="#5b8def"/>
<circle cx="32" cy="31" r="13" fill="#f1c19a" stroke="#c98f63" stroke-width="2"/>
<path d="M17 27c0-10 7-15 15-15s15 5 15 15z" fill="${color}" stroke="${darken(color, 0.3)}" stroke-width="2"/><path d="M30 27h22c1 3-2 4-5 4H30z" fill="${darken(color, 0.2)}"/>
<circle cx="27" cy="34" r="2" fill="#2b2440"/><circle cx="37" cy="34" r="2" fill="#2b2440"/><path d="M28 39q4 3 8 0" stroke="#2b2440" stroke-width="2" fill="none" stroke-linecap="round"/>`);
}

function banner(text: string, a: string, b: string): string {
  return svg(`<defs><linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="${a}"/><stop offset="1" stop-color="${b}"/></linearGradient></defs>
<path d="M40 70 10 56l30-14zM760 70l30-14-30-14z" fill="${b}"/><rect x="40" y="20" width="720" height="110" rx="26" fill="url(#b)" stroke="#fff" stroke-width="8"/>
<text x="400" y="96" font-family="system-ui,sans-serif" font-size="64" font-weight="900" fill="#fff" text-anchor="middle" stroke="rgba(0,0,0,.25)" stroke-width="4" paint-order="stroke">${text}</text>`, '0 0 800 150');
}

const GIFT = svg(`<rect x="8" y="26" width="48" height="30" rx="4" fill="#ff5d73" stroke="#b8324a" stroke-width="3"/><rect x="5" y="18" width="54" height="12" rx="3" fill="#ff8095" stroke="#b8324a" stroke-width="3"/>
<rect x="28" y="18" width="8" height="38" fill="#ffd23f"/><path d="M32 18c-6-10-18-10-16-2 1 3 8 3 16 2zM32 18c6-10 18-10 16-2-1 3-8 3-16 2z" fill="#ffd23f" stroke="#d98b00" stroke-width="2.5"/>`);

function chest(open: boolean): string {
  const lid = open
    ? '<path d="M8 22 14 6h36l6 16z" fill="#8d5a2b" stroke="#5b3714" stroke-width="3" stroke-linejoin="round"/><rect x="10" y="24" width="44" height="6" fill="#3b2410"/>'
    : '<path d="M8 30V20c0-8 8-12 24-12s24 4 24 12v10z" fill="#a86a32" stroke="#5b3714" stroke-width="3"/><circle cx="24" cy="16" r="3" fill="#ffe680"/><circle cx="40" cy="14" r="2.5" fill="#ffe680"/>';
  return svg(`${lid}<rect x="8" y="30" width="48" height="26" rx="3" fill="#c07a3a" stroke="#5b3714" stroke-width="3"/>
<rect x="8" y="30" width="48" height="6" fill="#ffcb2f" stroke="#5b3714" stroke-width="2"/><rect x="27" y="32" width="10" height="12" rx="2" fill="#ffcb2f" stroke="#5b3714" stroke-width="2"/>`);
}

const CALENDAR = svg(`<rect x="8" y="12" width="48" height="44" rx="6" fill="#fff" stroke="#3a6fb0" stroke-width="3"/><rect x="8" y="12" width="48" height="12" rx="6" fill="#e5484d"/>
<path d="M20 6v12M44 6v12" stroke="#3a6fb0" stroke-width="4" stroke-linecap="round"/><path d="M22 40l7 7 14-16" fill="none" stroke="#2f9e44" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>`);

const SCROLL = svg(`<rect x="12" y="8" width="40" height="48" rx="5" fill="#fff3d6" stroke="#a0743f" stroke-width="3"/><path d="M20 20h24M20 30h24M20 40h14" stroke="#a0743f" stroke-width="3.5" stroke-linecap="round"/>
<path d="M40 44l4 4 8-10" fill="none" stroke="#2f9e44" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>`);

const SHIRT = svg(`<path d="M22 8 8 16l6 12 6-3v31h24V25l6 3 6-12-14-8c-1 5-5 8-10 8s-9-3-10-8z" fill="#7e57c2" stroke="#4a2f82" stroke-width="3" stroke-linejoin="round"/>`);

const FAIRY = svg(`<ellipse cx="18" cy="26" rx="12" ry="16" fill="#cdefff" stroke="#7fb8d8" stroke-width="2.5" transform="rotate(-25 18 26)"/><ellipse cx="46" cy="26" rx="12" ry="16" fill="#cdefff" stroke="#7fb8d8" stroke-width="2.5" transform="rotate(25 46 26)"/>
<circle cx="32" cy="38" r="14" fill="#ff8fc7" stroke="#c2457f" stroke-width="2.5"/><circle cx="27" cy="37" r="2.2" fill="#2b2440"/><circle cx="37" cy="37" r="2.2" fill="#2b2440"/>`);

const FISH = svg(`<path d="M8 32c8-12 22-16 34-12l12-10v44l-12-10C30 48 16 44 8 32z" fill="#4fc3f7" stroke="#0f5f8c" stroke-width="3" stroke-linejoin="round"/>
<circle cx="20" cy="29" r="3.2" fill="#0f3a55"/><path d="M30 24q4 8 0 16" stroke="#0f5f8c" stroke-width="2.5" fill="none"/>`);

const TAP_HAND = svg(`<path d="M26 30V12a5 5 0 0 1 10 0v16l12 3c4 1 6 4 5 8l-3 13c-1 4-4 6-8 6H30c-3 0-5-1-7-4l-9-12c-2-3 0-7 4-7 2 0 4 1 5 3l3 4z" fill="#ffe0c2" stroke="#8d5a3b" stroke-width="3" stroke-linejoin="round"/>
<path d="M18 10l-5-4M16 18l-7-1M44 8l4-5" stroke="#fff" stroke-width="3" stroke-linecap="round"/>`);

// A rewarded video: a red screen with a white play triangle, as video players show it.
const VIDEO = svg(`<rect x="4" y="12" width="56" height="40" rx="11" fill="#e5484d" stroke="#8c1f24" stroke-width="3"/><path d="M25 21.5v21a1.5 1.5 0 0 0 2.3 1.3l16.6-10.5a1.5 1.5 0 0 0 0-2.6L27.3 20.2a1.5 1.5 0 0 0-2.3 1.3z" fill="#fff"/>`);

// An event egg in its kind's colour, speckled like the others.
function egg(color: string): string {
  return svg(`<ellipse cx="32" cy="36" rx="20" ry="25" fill="${color}" stroke="#5b4a3a" stroke-width="3"/><circle cx="25" cy="30" r="4" fill="#fff" opacity=".7"/><circle cx="38" cy="42" r="5" fill="#fff" opacity=".5"/>`);
}

function medal(fill: string, label: string): string {
  return svg(`<path d="M22 4h8l4 20h-8zM42 4h-8l-4 20h8z" fill="#e5484d"/><circle cx="32" cy="40" r="18" fill="${fill}" stroke="#7a5a12" stroke-width="3"/>
<text x="32" y="47" font-size="18" font-family="sans-serif" font-weight="bold" text-anchor="middle" fill="#5b3714">${label}</text>`);
}

const TICKET = svg(`<path d="M6 18h52v8a6 6 0 0 0 0 12v8H6v-8a6 6 0 0 0 0-12z" fill="#ffcb2f" stroke="#a0743f" stroke-width="3"/><path d="M40 20v24" stroke="#a0743f" stroke-width="3" stroke-dasharray="4 3"/>`);

const BY_NAME: Record<string, string> = {
  video_icon: VIDEO,
  fishingButton: FISH,
  tap_hand: TAP_HAND,
  ticket_icon: TICKET,
  medal_gold: medal('#ffd54f', '1'),
  medal_silver: medal('#cfd8dc', '2'),
  medal_bronze: medal('#d7a070', '3'),
  medal_ribbon: medal('#b3e5fc', '4+'),
  gift_gold: GIFT,
  gift_silver: GIFT,
  gift_bronze: GIFT,
  gift_plain: GIFT,
  egg_enough: EGG,
  egg_not_enough: EGG,
  gift_box: GIFT,
  chest_full: chest(false),
  chest_icon: chest(false),
  chest_empty: chest(true),
  calendar_icon: CALENDAR,
  mission_icon: SCROLL,
  outfit_icon: SHIRT,
  pet_icon: FAIRY,
  coin_icon: COIN,
  gem_icon: GEM,
  level_star: STAR,
  brick_icon: BRICK,
  joystick_handle: HANDLE,
  ribbon_deal: RIBBON,
  ribbon_plain: RIBBON_PLAIN,
  reroll_arrow: ARROW,
  shotButton: CARROT,
  stopFeedButton: STOP,
  hatch_ring: RING,
  tool_icon: TOOL,
  vacuumButton: SWIRL,
  placeEggButton: EGG,
  placeAirEggButton: EGG,
  placeEarthEggButton: EGG,
  placeFireEggButton: EGG,
  placeIceEggButton: EGG,
  hatchEggButton: HATCH,
  hatchAirEggButton: HATCH,
  hatchEarthEggButton: HATCH,
  hatchFireEggButton: HATCH,
  hatchIceEggButton: HATCH,
  rerollEggButton: DICE,
  shopButton: SHOP,
  settingButton: GEAR,
  barn_icon: BARN,
  lock_icon: LOCK,
  reroll_congratulations: banner('NEW SLIME!', '#7ee06a', '#2f9e44'),
  reroll_fail: banner('TRY AGAIN', '#ff9a76', '#e0483b'),
  ...SHOP_ICONS,
};

// The CSS background for a sprite or a button's name, or null when none is drawn for it.
export function iconFor(name: string | undefined): string | null {
  if (!name) return null;
  let v = cache.get(name);
  if (v !== undefined) return v;
  // An ad's creative, by the address its ad server gave; the game takes only plain web addresses.
  if (/^https?:\/\/[^\s"'()\\<>]+$/.test(name)) {
    v = `url("${name}")`;
    cache.set(name, v);
    return v;
  }
  let body = BY_NAME[name];
  if (!body && /^plort_icon_/.test(name)) {
    const k = KINDS.find((x) => x.sprite === name);
    body = plort(k?.color ?? '#ff8fc7');
  }
  if (!body && /^worker(_|$)/.test(name)) {
    const k = KINDS.find((x) => x.avatar === name);
    body = worker(k?.color ?? '#7ccf4f');
  }
  if (!body && /^egg_icon_/.test(name)) {
    const k = KINDS.find((x) => 'egg_icon_' + x.name.toLowerCase() === name);
    body = egg(k?.color ?? '#fff3d6');
  }
  if (!body && /coin/.test(name)) body = COIN;
  if (!body && /gem|rock|diamond/.test(name)) body = GEM;
  v = body ? url(body) : null;
  cache.set(name, v);
  return v;
}

// The app's icon (home screen and tab): a pink slime on the sea.
export const APP_ICON_SVG = svg(`<rect width="64" height="64" rx="14" fill="#3fb8e8"/><path d="M0 46c8-3 14 3 22 0s14-3 22 0 14 3 20 0v18H0z" fill="#2a8fd0"/>
<path d="M12 46c0-18 9-30 20-30s20 12 20 30c0 4-9 6-20 6s-20-2-20-6z" fill="#ff8fc7" stroke="#c2457f" stroke-width="2.5"/>
<ellipse cx="23" cy="28" rx="4" ry="6" fill="#fff" opacity=".6"/><ellipse cx="26" cy="38" rx="2.6" ry="3.8" fill="#2b2440"/><ellipse cx="38" cy="38" rx="2.6" ry="3.8" fill="#2b2440"/>
<path d="M28 44q4 4 8 0" stroke="#2b2440" stroke-width="2.2" fill="none" stroke-linecap="round"/>`);

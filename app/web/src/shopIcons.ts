// Pictures of the shop frame, the avatar panel, the rating and the navigation buttons, as SVG
// bodies by sprite name (icons.ts turns them into CSS backgrounds).

function svg(body: string, view = '0 0 64 64'): string {
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="${view}">${body}</svg>`;
}

function star(fill: string, edge: string): string {
  return svg(`<path d="M32 5l8.2 17.3 18.9 2.4-13.8 13 3.5 18.7L32 47.2l-16.8 9.2 3.5-18.7-13.8-13 18.9-2.4z" fill="${fill}" stroke="${edge}" stroke-width="3.5" stroke-linejoin="round"/>`);
}

// A round portrait: skin, hair and a shirt in the avatar's colours.
function avatar(back: string, hair: string, skin: string, shirt: string): string {
  return svg(`<circle cx="32" cy="32" r="30" fill="${back}" stroke="#fff" stroke-width="3"/>
<path d="M10 58c3-12 12-16 22-16s19 4 22 16" fill="${shirt}"/><circle cx="32" cy="28" r="13" fill="${skin}"/>
<path d="M19 26c0-9 6-14 13-14s13 5 13 14c-4-5-9-6-13-6s-9 1-13 6z" fill="${hair}"/>
<circle cx="27" cy="29" r="1.8" fill="#2b2440"/><circle cx="37" cy="29" r="1.8" fill="#2b2440"/><path d="M28 35q4 3 8 0" stroke="#2b2440" stroke-width="1.8" fill="none" stroke-linecap="round"/>`);
}

// A shirt in an outfit's colour, with a collar.
function shirt(color: string, trim: string): string {
  return svg(`<path d="M20 10l-14 9 6 11 6-3v27h28V27l6 3 6-11-14-9c-2 5-6 7-12 7s-10-2-12-7z" fill="${color}" stroke="${trim}" stroke-width="3" stroke-linejoin="round"/>
<path d="M26 10l6 8 6-8" fill="none" stroke="${trim}" stroke-width="3" stroke-linejoin="round"/>`);
}

const AVATARS: [string, string, string, string][] = [
  ['#8fd3ff', '#6d4c41', '#ffd3b0', '#3d7a3a'],
  ['#ffd1e8', '#2b2440', '#f1c27d', '#c2457f'],
  ['#c8f7c5', '#e0a040', '#ffe0c4', '#2f6fd0'],
  ['#ffe9a8', '#8d5524', '#c68642', '#e5484d'],
  ['#e0d4ff', '#d9534f', '#ffdbac', '#5b3f9e'],
  ['#b8f0ea', '#3b2a20', '#8d5524', '#ff9a2e'],
  ['#ffd8c2', '#f5e07a', '#ffe8d6', '#2b8a7e'],
  ['#d6e6f5', '#1e1e1e', '#e0ac69', '#9aa0a6'],
  ['#f7c8c8', '#7b4b2a', '#fddbb4', '#6b8e9e'],
  ['#e8f5c8', '#a0522d', '#f3c49b', '#8b5a2b'],
];

const OUTFITS: Record<string, [string, string]> = {
  outfit_icon_ranger: ['#3d7a3a', '#20461f'],
  outfit_icon_cowboy: ['#8b5a2b', '#4d3015'],
  outfit_icon_farmer: ['#c9a227', '#7a6212'],
  outfit_icon_explorer: ['#6b8e9e', '#35505c'],
  outfit_icon_knight: ['#9aa0a6', '#555a60'],
  outfit_icon_wizard: ['#5b3f9e', '#2f1f5c'],
  outfit_icon_pirate: ['#2b2b2b', '#000000'],
};

const LOCK = svg(`<rect x="14" y="28" width="36" height="28" rx="6" fill="#ffcb2f" stroke="#7a5200" stroke-width="3"/>
<path d="M22 28v-7a10 10 0 0 1 20 0v7" fill="none" stroke="#7a5200" stroke-width="5"/><circle cx="32" cy="41" r="4" fill="#7a5200"/>`);
const CHEST = svg(`<rect x="8" y="26" width="48" height="30" rx="4" fill="#b86b2a" stroke="#6b3a12" stroke-width="3"/>
<path d="M8 28c0-12 10-18 24-18s24 6 24 18z" fill="#d98a3d" stroke="#6b3a12" stroke-width="3"/><rect x="28" y="24" width="8" height="12" rx="2" fill="#ffd23f" stroke="#6b3a12" stroke-width="2"/>`);
const FAIRY = svg(`<ellipse cx="20" cy="26" rx="13" ry="9" fill="#fff0fb" stroke="#e38bc0" stroke-width="2"/><ellipse cx="44" cy="26" rx="13" ry="9" fill="#fff0fb" stroke="#e38bc0" stroke-width="2"/>
<ellipse cx="32" cy="40" rx="9" ry="13" fill="#ff8fc7"/><circle cx="32" cy="22" r="8" fill="#ff8fc7"/><circle cx="29" cy="21" r="1.6" fill="#2b2440"/><circle cx="35" cy="21" r="1.6" fill="#2b2440"/>`);
const SCROLL = svg(`<rect x="14" y="8" width="36" height="48" rx="4" fill="#fff3d6" stroke="#a06a2a" stroke-width="3"/>
<path d="M22 22h20M22 32h20M22 42h12" stroke="#a06a2a" stroke-width="3.5" stroke-linecap="round"/><circle cx="46" cy="48" r="9" fill="#5bc85b" stroke="#fff" stroke-width="2.5"/><path d="M42 48l3 3 5-6" stroke="#fff" stroke-width="2.5" fill="none"/>`);
const CALENDAR = svg(`<rect x="8" y="12" width="48" height="44" rx="6" fill="#fff" stroke="#c2457f" stroke-width="3"/><rect x="8" y="12" width="48" height="12" rx="6" fill="#ff5d8f"/>
<path d="M20 6v12M44 6v12" stroke="#7a2449" stroke-width="4" stroke-linecap="round"/><path d="M32 30l3 6 7 1-5 5 1 7-6-3-6 3 1-7-5-5 7-1z" fill="#ffd23f"/>`);
const CROWN = svg(`<path d="M8 46 12 18l12 14 8-18 8 18 12-14 4 28z" fill="#ffd23f" stroke="#b07800" stroke-width="3" stroke-linejoin="round"/><rect x="8" y="46" width="48" height="8" rx="2" fill="#f29b13"/>`);
const PODIUM = svg(`<rect x="24" y="22" width="16" height="34" fill="#ffd23f" stroke="#b07800" stroke-width="2.5"/><rect x="6" y="32" width="18" height="24" fill="#cfd8dc" stroke="#78909c" stroke-width="2.5"/>
<rect x="40" y="38" width="18" height="18" fill="#e0a060" stroke="#9c5a20" stroke-width="2.5"/><text x="32" y="44" font-family="system-ui,sans-serif" font-size="14" font-weight="900" fill="#7a5200" text-anchor="middle">1</text>`);
const RING = svg(`<circle cx="32" cy="32" r="29" fill="none" stroke="#ffd23f" stroke-width="5"/>`);
const FRAME = svg(`<rect x="3" y="3" width="58" height="58" rx="12" fill="none" stroke="#43b047" stroke-width="5"/>`);

export const SHOP_ICONS: Record<string, string> = {
  star_gold: star('#ffd23f', '#d98b00'),
  star_grey: star('#d5d9de', '#8a9099'),
  lock_icon: LOCK,
  tab_chest: CHEST,
  tab_pet: FAIRY,
  tab_outfit: shirt('#3fa9f5', '#1f5f8c'),
  avatar_selected: RING,
  outfit_worn: FRAME,
  missionButton: SCROLL,
  loginRewardButton: CALENDAR,
  eventButton: CROWN,
  leaderboardButton: PODIUM,
  ...Object.fromEntries(AVATARS.map((c, i) => [`avatar_${String(i).padStart(2, '0')}`, avatar(...c)])),
  ...Object.fromEntries(Object.entries(OUTFITS).map(([k, c]) => [k, shirt(c[0], c[1])])),
};

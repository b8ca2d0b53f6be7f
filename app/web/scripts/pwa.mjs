// What makes the page an installable app that starts offline: the icons (drawn here pixel by
// pixel and written as PNG, no image files in the repo), the manifest and the service worker,
// whose cache is named after a hash of every file it keeps, so a new build replaces the old.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const CRC = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}
export function png(width, height, rgba) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0;
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr), chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const mixc = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

// The icon in unit coordinates (0..1, y down): a pink slime on a sea-blue tile. `full` fills the
// square (maskable icons are cut by the launcher), otherwise the tile has rounded corners.
function shadeAt(u, v, full) {
  const inset = full ? 0 : 0.0;
  const r = full ? 0 : 0.2;
  const dx = Math.max(Math.abs(u - 0.5) - (0.5 - inset - r), 0);
  const dy = Math.max(Math.abs(v - 0.5) - (0.5 - inset - r), 0);
  if (Math.hypot(dx, dy) > r && !full) return null;
  let c = mixc([0x7f, 0xd8, 0xff], [0x2f, 0x8f, 0xd6], v);
  const wave = 0.74 + 0.025 * Math.sin(u * 18);
  if (v > wave) c = mixc([0x2a, 0x86, 0xc8], [0x1f, 0x6f, 0xb0], (v - wave) * 3);
  // the slime, scaled into the safe middle for maskable icons
  const s = full ? 0.78 : 0.9;
  const x = (u - 0.5) / s + 0.5;
  const y = (v - 0.5) / s + 0.5;
  const cx = 0.5, base = 0.76, top = 0.24, halfW = 0.34;
  const t = (base - y) / (base - top);
  if (t >= -0.05 && t <= 1) {
    const w = halfW * Math.sqrt(Math.max(0, 1 - Math.pow(Math.max(t, 0), 2.2))) * (t < 0 ? 1 + t * 4 : 1);
    if (Math.abs(x - cx) < w) {
      const edge = Math.min(w - Math.abs(x - cx), (t + 0.05) * 0.3);
      c = edge < 0.018 ? [0xc2, 0x45, 0x7f] : mixc([0xff, 0xb3, 0xd9], [0xf0, 0x6f, 0xaa], Math.min(1, Math.max(0, (x - 0.32) * 1.2 + (1 - t) * 0.4)));
      const hl = Math.hypot((x - 0.38) / 0.05, (y - 0.38) / 0.08);
      if (hl < 1) c = mixc(c, [255, 255, 255], 0.65);
      for (const ex of [0.42, 0.58]) if (Math.hypot((x - ex) / 0.035, (y - 0.55) / 0.055) < 1) c = [0x2b, 0x24, 0x40];
      for (const ex of [0.413, 0.573]) if (Math.hypot(x - ex, y - 0.535) < 0.012) c = [255, 255, 255];
      const m = Math.hypot(x - 0.5, y - 0.6);
      if (m > 0.045 && m < 0.062 && y > 0.6) c = [0x2b, 0x24, 0x40];
    }
  }
  return c;
}

export function icon(size, full) {
  const rgba = Buffer.alloc(size * size * 4);
  const ss = 3;
  for (let py = 0; py < size; py++)
    for (let px = 0; px < size; px++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let j = 0; j < ss; j++)
        for (let i = 0; i < ss; i++) {
          const c = shadeAt((px + (i + 0.5) / ss) / size, (py + (j + 0.5) / ss) / size, full);
          if (!c) continue;
          r += c[0];
          g += c[1];
          b += c[2];
          a++;
        }
      const o = (py * size + px) * 4;
      if (a) {
        rgba[o] = r / a;
        rgba[o + 1] = g / a;
        rgba[o + 2] = b / a;
      }
      rgba[o + 3] = Math.round((a / (ss * ss)) * 255);
    }
  return png(size, size, rgba);
}

export function writePwa(out) {
  writeFileSync(join(out, 'icon-192.png'), icon(192, false));
  writeFileSync(join(out, 'icon-512.png'), icon(512, false));
  writeFileSync(join(out, 'icon-maskable-512.png'), icon(512, true));
  const manifest = {
    name: 'Mirelot',
    short_name: 'Mirelot',
    description: 'Raise slimes on a little island ranch.',
    id: './',
    start_url: './',
    scope: './',
    display: 'standalone',
    orientation: 'portrait',
    background_color: '#2f8fd6',
    theme_color: '#3fb8e8',
    categories: ['games'],
    icons: [
      { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
      { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
      { src: 'icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
    ],
  };
  writeFileSync(join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');
  // What an offline start needs; the large icons serve only an install, which is made online.
  const offline = ['index.html', 'main.js', 'mirelot.mjs', 'mirelot.wasm', 'manifest.webmanifest', 'icon-192.png'];
  const files = [...offline, 'icon-512.png', 'icon-maskable-512.png'];
  const hash = createHash('sha256');
  for (const f of files) {
    try {
      hash.update(readFileSync(join(out, f)));
    } catch {
      hash.update(f);
    }
  }
  const version = 'mirelot-' + hash.digest('hex').slice(0, 12);
  const kept = offline.map((f) => {
    let sha256 = '';
    try {
      sha256 = createHash('sha256').update(readFileSync(join(out, f))).digest('hex');
    } catch {
      // a file the build did not make: the worker's install fails on it and the page runs online
    }
    return { names: f === 'index.html' ? ['./', f] : [f], sha256 };
  });
  writeFileSync(join(out, 'sw.js'), serviceWorker(version, kept));
  return version;
}

function serviceWorker(version, files) {
  return `// Keeps the whole game for offline starts. Made by the build; the cache name changes with
// every file it holds, so a new build is fetched whole and the old one dropped.
const CACHE = ${JSON.stringify(version)};
// Each file with the SHA-256 of this build's bytes, under every name the page asks for it by.
const FILES = ${JSON.stringify(files)};

async function sha256(res) {
  const bytes = await crypto.subtle.digest('SHA-256', await res.clone().arrayBuffer());
  return [...new Uint8Array(bytes)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// The page installs this worker after its first frame, so it has just fetched most of these
// files: they are taken from the browser's HTTP cache and kept if their bytes are this build's.
// Only a file missing there, or an older copy, is fetched from the network again.
async function keep(cache, { names, sha256: want }, pages) {
  const tries = [['force-cache', [...pages, ...names]], ['reload', [names[0]]]];
  for (const [mode, urls] of tries) {
    for (const url of urls) {
      const res = await fetch(new Request(url, { cache: mode })).catch(() => null);
      if (!res || !res.ok || (await sha256(res)) !== want) continue;
      await Promise.all(names.map((n) => cache.put(n, res.clone())));
      return;
    }
  }
  throw new Error(names[0] + ': no copy with the bytes of this build');
}

self.addEventListener('install', (e) => {
  e.waitUntil(
    (async () => {
      const cache = await caches.open(CACHE);
      // the page itself may have been opened with a query (?seed=...): its copy is the same bytes
      const pages = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true })).map((c) => c.url);
      await Promise.all(FILES.map((f) => keep(cache, f, f.names.includes('./') ? pages : [])));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys().then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k)))).then(() => self.clients.claim()));
});

// Cache first: the page, the bundle and the wasm only change with a new service worker. The
// page is found whatever its query (?seed=...).
self.addEventListener('fetch', (e) => {
  const req = e.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  e.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const hit = await cache.match(req, { ignoreSearch: true });
      if (hit) return hit;
      const res = await fetch(req);
      if (res.ok && req.mode === 'navigate') cache.put(req, res.clone());
      return res;
    }),
  );
});
`;
}

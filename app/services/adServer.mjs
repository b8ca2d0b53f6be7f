// The ad server of the service host: answers ad requests in VAST 3.0 with the game's own house
// ads, filled, unfilled or failing per network and format as its configuration says, and counts
// what the players did with them through the VAST tracking addresses. A real ad server speaking
// VAST can take its place.
import { readFileSync } from 'node:fs';

export const NETWORKS = { primary: ['rewarded', 'banner', 'app-open', 'interstitial'], video: ['rewarded', 'banner'] };
export const ANSWERS = ['fill', 'nofill', 'error', 'broken'];
const TRACKED = ['impression', 'start', 'firstQuartile', 'midpoint', 'thirdQuartile', 'complete', 'skip', 'close', 'error'];
const PLACEMENT = /^[A-Za-z0-9_-]{1,40}$/;
// Names from a request or a file are looked up as own keys only ("__proto__" names nothing).
const formatsOf = (network) => (Object.hasOwn(NETWORKS, network) ? NETWORKS[network] : null);

export function defaultAdConfig() {
  return {
    networks: {
      primary: { rewarded: 'fill', banner: 'fill', 'app-open': 'fill', interstitial: 'nofill' },
      video: { rewarded: 'fill', banner: 'nofill' },
    },
    // "network/format/placement" (or "network/format/*") -> answer, over the network's answer
    placements: {},
    rewardedSeconds: 15,
    // When the close button of a rewarded video becomes usable; closing before the end forfeits the reward.
    closableAfterSeconds: 5,
    appOpenSeconds: 5,
  };
}

// Checks a configuration (or a change to one) and merges it over `base`; throws with the reason.
export function mergeAdConfig(base, change) {
  if (!change || typeof change !== 'object' || Array.isArray(change)) throw new Error('the ad configuration is a JSON object');
  const out = structuredClone(base);
  for (const key of Object.keys(change)) {
    if (!['networks', 'placements', 'rewardedSeconds', 'closableAfterSeconds', 'appOpenSeconds'].includes(key))
      throw new Error(`unknown key "${key}"`);
  }
  for (const [network, formats] of Object.entries(change.networks ?? {})) {
    if (!formatsOf(network)) throw new Error(`unknown network "${String(network).slice(0, 40)}" (${Object.keys(NETWORKS).join(', ')})`);
    if (!formats || typeof formats !== 'object') throw new Error(`networks.${network} maps formats to answers`);
    for (const [format, answer] of Object.entries(formats)) {
      if (!NETWORKS[network].includes(format)) throw new Error(`network "${network}" has no format "${format}"`);
      if (!ANSWERS.includes(answer)) throw new Error(`answer "${answer}" is one of ${ANSWERS.join(', ')}`);
      out.networks[network][format] = answer;
    }
  }
  if (change.placements !== undefined) {
    if (!change.placements || typeof change.placements !== 'object') throw new Error('placements maps "network/format/placement" to answers');
    out.placements = {};
    for (const [key, answer] of Object.entries(change.placements)) {
      const [network, format, placement, extra] = key.split('/');
      if (!formatsOf(network) || !formatsOf(network).includes(format) || !(placement === '*' || PLACEMENT.test(placement ?? '')) || extra !== undefined)
        throw new Error(`placement key "${key}" is network/format/placement`);
      if (!ANSWERS.includes(answer)) throw new Error(`answer "${answer}" is one of ${ANSWERS.join(', ')}`);
      out.placements[key] = answer;
    }
  }
  for (const key of ['rewardedSeconds', 'closableAfterSeconds', 'appOpenSeconds']) {
    if (change[key] === undefined) continue;
    const v = change[key];
    if (!Number.isInteger(v) || v < 0 || v > 120) throw new Error(`${key} is a whole number of seconds 0..120`);
    out[key] = v;
  }
  if (out.closableAfterSeconds > out.rewardedSeconds) throw new Error('closableAfterSeconds is at most rewardedSeconds');
  return out;
}

function xml(text) {
  return String(text).replace(/[<>&'"]/g, (c) => ({ '<': '&lt;', '>': '&gt;', '&': '&amp;', "'": '&apos;', '"': '&quot;' })[c]);
}

function clock(seconds) {
  const s = Math.max(0, Math.round(seconds));
  const two = (n) => String(n).padStart(2, '0');
  return `${two(Math.floor(s / 3600))}:${two(Math.floor(s / 60) % 60)}:${two(s % 60)}.000`;
}

// The house ads: what each format shows, drawn as SVG so no picture files are shipped.
const CREATIVES = {
  rewarded: { w: 1080, h: 1920, title: 'Build the Slime King statue!', line: 'Trade event plorts for bricks', hue: ['#ffb347', '#ff5e62'] },
  'video-rewarded': { w: 1080, h: 1920, title: 'Go fishing on Mirelot', line: 'Catch a whole school of fish', hue: ['#4facfe', '#00c6a7'] },
  'app-open': { w: 1080, h: 1920, title: 'Welcome back to the ranch!', line: 'Your slimes missed you', hue: ['#a18cd1', '#fbc2eb'] },
  banner: { w: 1280, h: 200, title: 'Hire barn workers!', line: 'They run your corrals for you', hue: ['#43e97b', '#38a1db'] },
};

function creativeName(network, format) {
  if (format === 'banner') return 'banner';
  if (format === 'app-open') return 'app-open';
  return network === 'video' ? 'video-rewarded' : 'rewarded';
}

export function creativeSvg(name) {
  const c = Object.hasOwn(CREATIVES, name) ? CREATIVES[name] : null;
  if (!c) return null;
  const wide = c.w > c.h;
  const slime = (cx, cy, r, fill) =>
    `<g transform="translate(${cx} ${cy})"><path d="M${-r} ${r * 0.6}c0-${r * 1.2} ${r * 0.45}-${r * 1.7} ${r}-${r * 1.7}s${r} ${r * 0.5} ${r} ${r * 1.7}c0 ${r * 0.3}-${r * 0.45} ${r * 0.45}-${r} ${r * 0.45}s-${r}-${r * 0.15}-${r}-${r * 0.45}z" fill="${fill}" stroke="#00000033" stroke-width="${r * 0.06}"/>` +
    `<ellipse cx="${-r * 0.35}" cy="${-r * 0.1}" rx="${r * 0.13}" ry="${r * 0.2}" fill="#2b2440"/><ellipse cx="${r * 0.35}" cy="${-r * 0.1}" rx="${r * 0.13}" ry="${r * 0.2}" fill="#2b2440"/></g>`;
  const art = wide
    ? slime(110, 110, 70, '#ff8fc7') + `<text x="230" y="95" font-size="64" font-weight="bold" fill="#fff">${xml(c.title)}</text><text x="230" y="160" font-size="44" fill="#ffffffdd">${xml(c.line)}</text>`
    : slime(540, 900, 260, '#ff8fc7') + slime(260, 1200, 120, '#7ee06a') + slime(830, 1230, 140, '#6ac8ff') +
      // Sized so the longest title still fits the card's width.
      `<text x="540" y="380" font-size="${Math.min(84, Math.floor(1750 / c.title.length))}" font-weight="bold" fill="#fff" text-anchor="middle">${xml(c.title)}</text>` +
      `<text x="540" y="480" font-size="56" fill="#ffffffdd" text-anchor="middle">${xml(c.line)}</text>` +
      `<text x="540" y="1600" font-size="72" font-weight="bold" fill="#fff" text-anchor="middle">MIRELOT</text>`;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${c.w} ${c.h}" font-family="sans-serif">` +
    `<defs><linearGradient id="g" x1="0" y1="0" x2="${wide ? 1 : 0}" y2="${wide ? 0 : 1}"><stop offset="0" stop-color="${c.hue[0]}"/><stop offset="1" stop-color="${c.hue[1]}"/></linearGradient></defs>` +
    `<rect width="${c.w}" height="${c.h}" rx="${wide ? 24 : 0}" fill="url(#g)"/>${art}</svg>`;
}

// The VAST document of one filled request. `base` is the absolute address of the ad server.
function vastFor({ base, id, network, format, placement, config, media }) {
  const track = (event) => `${base}/track?ad=${encodeURIComponent(id)}&amp;event=${event}`;
  const system = `<AdSystem version="1">Mirelot house ads</AdSystem><AdTitle>${xml(`${network} ${format} ${placement}`)}</AdTitle>` +
    `<Error><![CDATA[${base}/track?ad=${encodeURIComponent(id)}&event=error&code=[ERRORCODE]]]></Error>` +
    `<Impression><![CDATA[${base}/track?ad=${encodeURIComponent(id)}&event=impression]]></Impression>`;
  let creative;
  if (format === 'banner') {
    creative = `<Creative id="${xml(id)}-banner"><NonLinearAds><NonLinear id="banner" width="320" height="50" scalable="true" maintainAspectRatio="true" minSuggestedDuration="00:00:30.000">` +
      `<StaticResource creativeType="image/svg+xml"><![CDATA[${media}]]></StaticResource></NonLinear>` +
      `<TrackingEvents><Tracking event="close"><![CDATA[${track('close').replace(/&amp;/g, '&')}]]></Tracking></TrackingEvents></NonLinearAds></Creative>`;
  } else {
    const seconds = format === 'app-open' ? config.appOpenSeconds : config.rewardedSeconds;
    const skip = format === 'app-open' ? 0 : config.closableAfterSeconds;
    const events = ['start', 'firstQuartile', 'midpoint', 'thirdQuartile', 'complete', 'skip', 'close']
      .map((e) => `<Tracking event="${e}"><![CDATA[${track(e).replace(/&amp;/g, '&')}]]></Tracking>`).join('');
    creative = `<Creative id="${xml(id)}-linear"><Linear skipoffset="${clock(skip)}"><Duration>${clock(seconds)}</Duration>` +
      `<TrackingEvents>${events}</TrackingEvents>` +
      `<MediaFiles><MediaFile delivery="progressive" type="image/svg+xml" width="1080" height="1920"><![CDATA[${media}]]></MediaFile></MediaFiles>` +
      `</Linear></Creative>`;
  }
  return `<?xml version="1.0" encoding="UTF-8"?>\n<VAST version="3.0"><Ad id="${xml(id)}"><InLine>${system}<Creatives>${creative}</Creatives></InLine></Ad></VAST>\n`;
}

// `configFile` (optional) holds the configuration at start; PUT /ads/config changes it while running.
export function createAdServer({ configFile } = {}) {
  let config = defaultAdConfig();
  if (configFile) config = mergeAdConfig(config, JSON.parse(readFileSync(configFile, 'utf8')));
  const counts = { requests: {}, tracked: {} };
  let serial = 0;
  const bump = (table, key) => { table[key] = (table[key] ?? 0) + 1; };

  function answerFor(network, format, placement) {
    const own = (table, key) => (Object.hasOwn(table, key) ? table[key] : undefined);
    return own(config.placements, `${network}/${format}/${placement}`) ?? own(config.placements, `${network}/${format}/*`) ?? config.networks[network][format];
  }

  // The address the caller reached the server by, so the links in the answer work for it.
  function baseOf(req, prefix) {
    const host = String(req.headers.host || '127.0.0.1').replace(/[^A-Za-z0-9.:\[\]-]/g, '');
    return `http://${host}${prefix}/ads`;
  }

  function vast(req, res, send, prefix) {
    const q = new URL(req.url, 'http://x').searchParams;
    const network = q.get('network') ?? '';
    const format = q.get('format') ?? '';
    const placement = q.get('placement') || 'default';
    if (!formatsOf(network) || !formatsOf(network).includes(format) || !PLACEMENT.test(placement)) {
      send(res, 400, { error: `an ad request names network (${Object.keys(NETWORKS).join(', ')}), its format and a placement of letters, digits, "-" or "_"` });
      return;
    }
    const answer = answerFor(network, format, placement);
    bump(counts.requests, `${network}/${format}/${placement}/${answer}`);
    const base = baseOf(req, prefix);
    const head = { 'Content-Type': 'application/xml; charset=utf-8', 'Cache-Control': 'no-store' };
    if (answer === 'error') {
      const body = `<?xml version="1.0" encoding="UTF-8"?>\n<VAST version="3.0"><Error><![CDATA[${base}/track?event=error&code=900]]></Error></VAST>\n`;
      res.writeHead(503, { ...head, 'Content-Length': Buffer.byteLength(body) }).end(body);
      return;
    }
    // No fill is an empty VAST document, as the standard says.
    let body = '<?xml version="1.0" encoding="UTF-8"?>\n<VAST version="3.0"/>\n';
    if (answer !== 'nofill') {
      const id = `${network}-${format}-${++serial}`;
      const name = creativeName(network, format);
      const media = answer === 'broken' ? `${base}/creative/missing-${name}.svg` : `${base}/creative/${name}.svg`;
      body = vastFor({ base, id, network, format, placement, config, media });
    }
    res.writeHead(200, { ...head, 'Content-Length': Buffer.byteLength(body) }).end(body);
  }

  function creative(req, res, send, sub) {
    const name = sub.slice('/ads/creative/'.length).replace(/\.svg$/, '');
    const svg = creativeSvg(name);
    if (!svg) {
      send(res, 404, { error: `no creative "${name.slice(0, 40)}"` });
      return;
    }
    res.writeHead(200, { 'Content-Type': 'image/svg+xml', 'Cache-Control': 'max-age=3600', 'Content-Length': Buffer.byteLength(svg) }).end(svg);
  }

  function track(req, res, send) {
    const q = new URL(req.url, 'http://x').searchParams;
    const event = q.get('event') ?? '';
    if (!TRACKED.includes(event)) {
      send(res, 400, { error: `event is one of ${TRACKED.join(', ')}` });
      return;
    }
    const ad = String(q.get('ad') ?? '').slice(0, 60);
    const network = ad.split('-')[0];
    const format = ad.split('-').slice(1, -1).join('-');
    bump(counts.tracked, `${formatsOf(network) ? network : 'unknown'}/${format || 'unknown'}/${event}`);
    res.writeHead(204, { 'Cache-Control': 'no-store' }).end();
  }

  return {
    // Routes below the host's prefix; each is (req, res, send, prefix, sub).
    routes: {
      'GET /ads/vast': (req, res, send, prefix) => vast(req, res, send, prefix),
      'GET /ads/track': (req, res, send) => track(req, res, send),
      'GET /ads/config': (req, res, send) => send(res, 200, { config, counts }),
      'PUT /ads/config': async (req, res, send, prefix, sub, readBody) => {
        let change;
        try {
          change = JSON.parse(await readBody(req));
        } catch (e) {
          send(res, e.status || 400, { error: e.status ? e.message : 'the change is not valid JSON' });
          return;
        }
        if (!change || typeof change !== 'object' || Array.isArray(change)) {
          send(res, 400, { error: 'the ad configuration is a JSON object' });
          return;
        }
        try {
          config = mergeAdConfig(change.reset ? defaultAdConfig() : config, (({ reset, ...rest }) => rest)(change));
        } catch (e) {
          send(res, 400, { error: e.message });
          return;
        }
        if (change.reset) {
          counts.requests = {};
          counts.tracked = {};
        }
        send(res, 200, { config, counts });
      },
    },
    // Creatives are a family of paths.
    prefixRoutes: { 'GET /ads/creative/': (req, res, send, prefix, sub) => creative(req, res, send, sub) },
  };
}

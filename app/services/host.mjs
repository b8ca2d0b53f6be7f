// The local service host: the remote services the game talks to, as small HTTP endpoints under
// one prefix ("/services"). `createServiceHost` gives a request handler that a page server can
// mount on its own origin; run as a program it serves them alone:
//   node app/services/host.mjs [--port P] [--host H] [--config FILE] [--flags FILE]
//                              [--geoip FILE] [--analytics-out FILE] [--ads FILE]
// Port 0 picks a free one; the address is printed as "services on http://H:P/services".
// Each endpoint is described in app/services/README.md.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { appendFile, mkdir, readFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createAdServer } from './adServer.mjs';
import { startWebdav, webdavProxy } from './webdav.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
export const PREFIX = '/services';
const MAX_BODY = 1 << 20;
const MAX_EVENTS = 1000;

export function defaultOptions() {
  return {
    configFile: join(repo, 'content', 'RemoteConfig.json'),
    flagsFile: join(repo, 'content', 'RemoteFlags.json'),
    geoipFile: join(here, 'geoip.json'),
    analyticsFile: join(repo, 'build', 'services', 'analytics.jsonl'),
  };
}

// The request's address; throws on one that is not valid (a request line "GET http://[::1").
export function requestUrl(req) {
  return new URL(req.url, 'http://x');
}

function send(res, status, body, headers = {}) {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  res.writeHead(status, {
    'Content-Type': typeof body === 'string' ? 'text/plain; charset=utf-8' : 'application/json; charset=utf-8',
    'Cache-Control': 'no-cache',
    'Content-Length': Buffer.byteLength(text),
    ...headers,
  });
  res.end(text);
}

// The request's body as text. Refused with a status (in `status`) before any of it is read when
// it is not JSON (a page of another site can post a form or plain text anywhere, but not JSON
// without asking first) or says it is larger than the limit, and as soon as it grows past the
// limit otherwise; the connection is closed after such an answer, so the rest is never kept.
export function readBody(req, res) {
  const refuse = (status, message) => {
    res.setHeader('Connection', 'close');
    // The server closes a "close" connection as soon as the answer is out, and a socket closed
    // with the sender's bytes unread resets, which can reach a client still sending before it has
    // read the answer; so this socket ends instead, drops what still comes, and closes later.
    const socket = req.socket;
    socket.destroySoon = () => {
      socket.end();
      socket.resume();
      setTimeout(() => socket.destroy(), 5000).unref();
    };
    res.once('finish', () => req.resume());
    return Promise.reject(Object.assign(new Error(message), { status }));
  };
  const type = String(req.headers['content-type'] || '').split(';')[0].trim().toLowerCase();
  if (type !== 'application/json') return refuse(415, 'the body must be application/json');
  const declared = req.headers['content-length'];
  if (declared !== undefined && !(Number(declared) <= MAX_BODY)) return refuse(413, `body larger than ${MAX_BODY} bytes`);
  return new Promise((ok, fail) => {
    const parts = [];
    let size = 0;
    let done = false;
    req.on('data', (d) => {
      if (done) return;
      size += d.length;
      if (size > MAX_BODY) {
        done = true;
        req.pause();
        refuse(413, `body larger than ${MAX_BODY} bytes`).catch(fail);
        return;
      }
      parts.push(d);
    });
    req.on('end', () => {
      if (!done) ok(Buffer.concat(parts).toString('utf8'));
    });
    req.on('error', fail);
  });
}

// Whether an If-None-Match header names `etag`: "*" names any, a list names each of its tags,
// and the comparison is the weak one (W/"x" and "x" are the same tag).
export function noneMatchHolds(header, etag) {
  if (!header) return false;
  if (header.trim() === '*') return true;
  const bare = (t) => t.trim().replace(/^W\//, '');
  const want = bare(etag);
  return (header.match(/(?:W\/)?"[^"]*"/g) || []).some((t) => bare(t) === want);
}

// A JSON document read at every request, so an edit shows at the next fetch. The ETag is the
// hash of the text as served; a request that names it gets 304 and no body.
async function serveDocument(req, res, file, what) {
  let text;
  try {
    text = await readFile(file, 'utf8');
  } catch {
    send(res, 503, { error: `no ${what} document` });
    return;
  }
  let doc;
  try {
    doc = JSON.parse(text);
  } catch (e) {
    send(res, 500, { error: `the ${what} document is not valid JSON: ${e.message}` });
    return;
  }
  if (!doc || typeof doc !== 'object' || Array.isArray(doc)) {
    send(res, 500, { error: `the ${what} document is not a JSON object` });
    return;
  }
  const body = JSON.stringify(doc);
  const etag = `"${createHash('sha256').update(body).digest('hex').slice(0, 32)}"`;
  if (noneMatchHolds(req.headers['if-none-match'], etag)) {
    res.writeHead(304, { ETag: etag, 'Cache-Control': 'no-cache' }).end();
    return;
  }
  send(res, 200, doc, { ETag: etag });
}

// IPv4 text to a number, or null; IPv4 addresses mapped into IPv6 ("::ffff:1.2.3.4") and the
// IPv6 loopback count as their IPv4 forms.
function ipv4(text) {
  let t = String(text || '').trim();
  if (t === '::1') t = '127.0.0.1';
  if (t.startsWith('::ffff:')) t = t.slice(7);
  const parts = t.split('.');
  if (parts.length !== 4 || !parts.every((p) => /^\d{1,3}$/.test(p) && Number(p) <= 255)) return null;
  return parts.reduce((n, p) => n * 256 + Number(p), 0);
}

// The country record of an address from a table of ranges ({"ranges": [{"cidr", "record"}]});
// the first range that holds it answers. `?ip=` asks about another address than the caller's.
async function geoip(req, res, file) {
  let table;
  try {
    table = JSON.parse(await readFile(file, 'utf8'));
  } catch (e) {
    send(res, 503, { error: `no geo-IP table: ${e.message}` });
    return;
  }
  const asked = requestUrl(req).searchParams.get('ip');
  const address = asked ?? req.socket.remoteAddress;
  const n = ipv4(address);
  const plain = String(address).replace(/^::ffff:/, '');
  if (n === null) {
    send(res, 400, { status: 'fail', message: 'invalid query', query: plain });
    return;
  }
  for (const range of Array.isArray(table.ranges) ? table.ranges : []) {
    const [base, bitsText] = String(range.cidr || '').split('/');
    const start = ipv4(base);
    const bits = Number(bitsText);
    if (start === null || !Number.isInteger(bits) || bits < 0 || bits > 32) continue;
    const size = 2 ** (32 - bits);
    if (n >= Math.floor(start / size) * size && n < Math.floor(start / size) * size + size) {
      send(res, 200, { ...range.record, query: plain });
      return;
    }
  }
  // The public lookup services answer an address they do not know with 200 and a failure status.
  send(res, 200, { status: 'fail', message: 'unknown range', query: plain });
}

// Appends to a file one text at a time, in the order given: each text lands whole, as one write,
// however many requests append at once (concurrent appends of large texts can interleave).
const appendQueues = new Map();
function appendWhole(file, text) {
  const before = appendQueues.get(file) || Promise.resolve();
  const mine = before.then(async () => {
    await mkdir(dirname(file), { recursive: true });
    await appendFile(file, text);
  });
  const settled = mine.catch(() => {});
  appendQueues.set(file, settled);
  settled.then(() => {
    if (appendQueues.get(file) === settled) appendQueues.delete(file);
  });
  return mine;
}

// Appends each event of a batch as one JSON line, with the time it arrived; the batch as a whole.
async function collect(req, res, file) {
  let batch;
  try {
    batch = JSON.parse(await readBody(req, res));
  } catch (e) {
    send(res, e.status || 400, { error: e.status ? e.message : 'the batch is not valid JSON' });
    return;
  }
  const events = Array.isArray(batch) ? batch : batch && Array.isArray(batch.events) ? batch.events : null;
  if (!events) {
    send(res, 400, { error: 'a batch is {"events": [...]} or an array of events' });
    return;
  }
  if (events.length > MAX_EVENTS) {
    send(res, 413, { error: `at most ${MAX_EVENTS} events per batch` });
    return;
  }
  for (const e of events) {
    if (!e || typeof e !== 'object' || typeof e.name !== 'string' || e.name === '') {
      send(res, 400, { error: 'every event needs a "name"' });
      return;
    }
  }
  const received = new Date().toISOString();
  const lines = events.map((e) => JSON.stringify({ ...e, received }) + '\n').join('');
  await appendWhole(file, lines);
  send(res, 200, { accepted: events.length });
}

export function createServiceHost(options = {}) {
  const o = { ...defaultOptions(), ...Object.fromEntries(Object.entries(options).filter(([, v]) => v !== undefined)) };
  const routes = {
    'GET /remote-config': (req, res) => serveDocument(req, res, o.configFile, 'remote configuration'),
    'GET /remote-flags': (req, res) => serveDocument(req, res, o.flagsFile, 'remote flags'),
    'GET /geoip': (req, res) => geoip(req, res, o.geoipFile),
    'POST /analytics': (req, res) => collect(req, res, o.analyticsFile),
    'GET /': (req, res) => send(res, 200, { endpoints: Object.keys(routes) }),
  };
  const ads = createAdServer({ configFile: o.adsFile });
  for (const [key, route] of Object.entries(ads.routes)) routes[key] = (req, res) => route(req, res, send, PREFIX, null, (q) => readBody(q, res));
  const prefixRoutes = Object.entries(ads.prefixRoutes);
  // The backups' WebDAV server ({url, user, pass}, from startWebdav), behind its proxy.
  const webdav = webdavProxy(o.webdav);
  // Answers requests under the prefix and returns true; leaves every other request alone. A
  // handler that throws, at once or later, is answered 500 and the server goes on.
  function handle(req, res) {
    let path;
    try {
      path = requestUrl(req).pathname;
    } catch {
      send(res, 400, { error: 'not a valid request address' });
      return true;
    }
    if (path !== PREFIX && !path.startsWith(PREFIX + '/')) return false;
    const sub = path.slice(PREFIX.length) || '/';
    if (sub.startsWith('/webdav/')) return webdav(req, res, sub.slice('/webdav'.length)), true;
    let route = Object.hasOwn(routes, `${req.method} ${sub}`) ? routes[`${req.method} ${sub}`] : undefined;
    for (const [key, r] of prefixRoutes) {
      const [method, start] = key.split(' ');
      if (!route && req.method === method && sub.startsWith(start)) route = (q, s) => r(q, s, send, PREFIX, sub);
    }
    if (!route) {
      const known = Object.keys(routes).some((k) => k.endsWith(' ' + sub));
      send(res, known ? 405 : 404, { error: `${known ? 'method not allowed' : 'no such endpoint'}: ${req.method} ${sub}` });
      return true;
    }
    Promise.resolve()
      .then(() => route(req, res))
      .catch((e) => {
        if (!res.headersSent) send(res, 500, { error: String((e && e.message) || e) });
        else res.destroy();
      });
    return true;
  }
  return { handle, options: o };
}

function parseArgs(argv) {
  const out = { port: 0, host: '127.0.0.1' };
  const names = { '--config': 'configFile', '--flags': 'flagsFile', '--geoip': 'geoipFile', '--analytics-out': 'analyticsFile', '--ads': 'adsFile', '--webdav-root': 'webdavRoot' };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const v = argv[i + 1];
    if (v === undefined) throw new Error(`${a} needs a value`);
    if (a === '--port') out.port = Number(v);
    else if (a === '--host') out.host = v;
    else if (names[a]) out[names[a]] = resolve(v);
    else throw new Error(`unknown argument ${a}`);
    i++;
  }
  if (!Number.isInteger(out.port) || out.port < 0 || out.port > 65535) throw new Error('--port takes 0..65535');
  return out;
}

export function startServiceHost({ port = 0, host = '127.0.0.1', ...options } = {}) {
  const services = createServiceHost(options);
  const server = createServer((req, res) => {
    try {
      if (!services.handle(req, res)) send(res, 404, { error: 'not a service address' });
    } catch (e) {
      if (!res.headersSent) send(res, 500, { error: String((e && e.message) || e) });
      else res.destroy();
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => ok({ server, url: `http://${host}:${server.address().port}${PREFIX}` }));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  // Stopped by a signal, the process still runs its exit hooks (they stop the WebDAV server).
  for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(0));
  const args = parseArgs(process.argv.slice(2));
  if (args.webdavRoot) args.webdav = await startWebdav({ root: args.webdavRoot });
  const { url } = await startServiceHost(args);
  console.log(`services on ${url}`);
}

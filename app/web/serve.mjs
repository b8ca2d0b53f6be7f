// A small static server for the built page: `node serve.mjs --port P --root DIR`, with the
// local service host mounted on the same origin under /services (options --config, --flags,
// --geoip, --analytics-out, --ads: see app/services/README.md; --no-services leaves it out, for a page
// whose services are gone). Port 0 picks a free one.
// Answers brotli when the browser accepts it and the build left a compressed copy beside the file
// (`<file>.br`, made once by `npm run build`: the best level takes seconds, too slow per answer),
// else gzip, so what it sends is what the page costs over the wire.
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { networkInterfaces } from 'node:os';
import { createServiceHost, noneMatchHolds } from '../services/host.mjs';
import { startWebdav } from '../services/webdav.mjs';

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg',
  '.wav': 'audio/wav',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.map', '.wasm', '.svg', '.txt']);

function parseArgs(argv) {
  const out = { port: 8080, host: '127.0.0.1', root: '.', services: {} };
  const serviceFiles = { '--config': 'configFile', '--flags': 'flagsFile', '--geoip': 'geoipFile', '--analytics-out': 'analyticsFile', '--ads': 'adsFile', '--webdav-root': 'webdavRoot' };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (serviceFiles[a]) {
      const file = resolve(argv[++i]);
      if (out.services) out.services[serviceFiles[a]] = file;
    }
    else if (a === '--no-services') out.services = null;
    else if (a === '--log-requests') out.logRequests = true;
    else if (a === '--port') out.port = Number(argv[++i]);
    else if (a === '--host') out.host = argv[++i];
    else if (a === '--root') out.root = argv[++i];
    else throw new Error(`unknown argument ${a}`);
  }
  if (!Number.isInteger(out.port) || out.port < 0 || out.port > 65535) throw new Error('--port takes 0..65535');
  return out;
}

// `logRequests`: one JSON line per answer on stdout, {"served", "status", "bytes", "at"}, the bytes
// being what went out on the connection for it, headers included (what a visit costs over the
// wire), `at` the epoch milliseconds it was sent by.
export function startServer({ port = 0, host = '127.0.0.1', root = '.', services = {}, logRequests = false } = {}) {
  const base = resolve(root);
  // The root as the file system names it: a served file's real path must lie inside it, so a
  // link inside the root never serves what lies outside.
  const realBase = realpath(base).catch(() => base);
  const inside = (file, top) => file === top || file.startsWith(top.endsWith(sep) ? top : top + sep);
  const gzCache = new Map(); // path -> { mtimeMs, body }
  const host_ = services ? createServiceHost(services) : null;
  const server = createServer(async (req, res) => {
    if (logRequests) {
      const from = req.socket.bytesWritten;
      res.once('finish', () => console.log(JSON.stringify({ served: req.url, status: res.statusCode, bytes: req.socket.bytesWritten - from, at: Date.now() })));
    }
    try {
      if (host_ && host_.handle(req, res)) return;
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let path;
      try {
        path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      } catch {
        res.writeHead(400, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not a valid request address');
        return;
      }
      if (path.endsWith('/')) path += 'index.html';
      const named = normalize(join(base, path));
      const real = inside(named, base) ? await realpath(named).catch(() => null) : named;
      if (!inside(named, base) || (real && !inside(real, await realBase))) {
        res.writeHead(403).end('forbidden');
        return;
      }
      const file = real || named;
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end(`not found: ${path}`);
        return;
      }
      const ext = extname(file).toLowerCase();
      const headers = {
        'Content-Type': MIME[ext] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      };
      let body = await readFile(file);
      const accepts = req.headers['accept-encoding'] || '';
      const brotli = COMPRESSIBLE.has(ext) && /\bbr\b/.test(accepts) ? await stat(file + '.br').catch(() => null) : null;
      if (brotli && brotli.isFile() && brotli.mtimeMs >= info.mtimeMs) {
        body = await readFile(file + '.br');
        headers['Content-Encoding'] = 'br';
        headers['Vary'] = 'Accept-Encoding';
      } else if (COMPRESSIBLE.has(ext) && /\bgzip\b/.test(accepts)) {
        let cached = gzCache.get(file);
        if (!cached || cached.mtimeMs !== info.mtimeMs) {
          cached = { mtimeMs: info.mtimeMs, body: gzipSync(body, { level: 9 }) };
          gzCache.set(file, cached);
        }
        body = cached.body;
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      // With no-cache every reuse asks again: a validator lets the answer be "not modified" instead
      // of the whole file (the icon is asked for by the page and again as the tab's icon).
      const etag = `"${info.size.toString(36)}-${Math.floor(info.mtimeMs).toString(36)}-${headers['Content-Encoding'] || 'identity'}"`;
      headers['ETag'] = etag;
      if (noneMatchHolds(req.headers['if-none-match'], etag)) {
        delete headers['Content-Type'];
        res.writeHead(304, headers).end();
        return;
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      if (res.headersSent) res.destroy();
      else res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' }).end(String(e));
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const a = server.address();
      ok({ server, url: `http://${host}:${a.port}/` });
    });
  });
}

// The addresses a phone on the same network can open when the server listens on every interface.
function networkUrls(port) {
  return Object.values(networkInterfaces()).flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal)
    .map((a) => `http://${a.address}:${port}/`);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(0));
  const args = parseArgs(process.argv.slice(2));
  // The backups' WebDAV server beside the service host (build/services/webdav unless --webdav-root).
  if (args.services) {
    const root = args.services.webdavRoot || resolve(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'services', 'webdav');
    args.services.webdav = await startWebdav({ root }).catch((e) => (console.error(`serve.mjs: backups are off: ${e.message}`), undefined));
  }
  let started;
  try {
    started = await startServer(args);
  } catch (e) {
    if (e.code !== 'EADDRINUSE' && e.code !== 'EACCES' && e.code !== 'EADDRNOTAVAIL') throw e;
    const why = e.code === 'EADDRINUSE' ? 'is in use' : e.code === 'EACCES' ? 'is not allowed' : 'is not an address of this machine';
    const fix = e.code === 'EADDRNOTAVAIL' ? 'pick another host, e.g. HOST=127.0.0.1 make play' : `pick another port, e.g. PORT=${args.port > 0 && args.port < 65535 ? args.port + 1 : 8081} make play (or --port)`;
    console.error(`serve.mjs: ${args.host}:${args.port} ${why}: ${fix}`);
    process.exit(1);
  }
  const { server, url } = started;
  const port = server.address().port;
  console.log(`serving ${resolve(args.root)} on ${url}`);
  const urls = args.host === '0.0.0.0' || args.host === '::' ? networkUrls(port) : [url];
  for (const u of urls) console.log(`Mirelot is served on ${u}, its services on ${u}services`);
}

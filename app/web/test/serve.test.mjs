// The page's server: which encoding it sends, "not modified" for a copy the browser holds, and its
// start's faults.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gunzipSync } from 'node:zlib';
import { startServer } from '../serve.mjs';
import { startServer as startForTests } from '../scripts/startServer.mjs';
import { execFile } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const dir = mkdtempSync(join(tmpdir(), 'mirelot-serve-'));
const wasm = Buffer.from('\0asm' + 'game core '.repeat(500));
let server, base, rooted, rootedBase;

// Raw answers: Node's fetch would decode the body and hide what went over the wire.
function get(path, headers = {}, { method = 'GET', body, at = base } = {}) {
  return new Promise((ok, fail) => {
    const req = request(at + path, { headers, method }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail).end(body);
  });
}

// A request line as written, for paths Node's client would mend; the answer's status.
function rawStatus(port, path) {
  return new Promise((ok, fail) => {
    const s = connect(port, '127.0.0.1', () => s.write(`GET ${path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`));
    let got = '';
    s.on('data', (d) => { got += d; });
    s.on('end', () => ok(Number(got.split(' ')[1]) || 0));
    s.on('error', fail);
  });
}

before(async () => {
  writeFileSync(join(dir, 'mirelot.wasm'), wasm);
  writeFileSync(join(dir, 'mirelot.wasm.br'), brotliCompressSync(wasm));
  writeFileSync(join(dir, 'main.js'), 'console.log(1);'.repeat(100));
  writeFileSync(join(dir, 'main.js.br'), 'an older build');
  // main.js rebuilt after its compressed copy was made
  const later = new Date(Date.now() + 60000);
  utimesSync(join(dir, 'main.js'), later, later);
  // Links inside the root: one to a file beside it, one to a file outside it.
  mkdirSync(join(dir, 'site'));
  writeFileSync(join(dir, 'site', 'index.html'), '<p>game</p>');
  writeFileSync(join(dir, 'secret.txt'), 'not for the page');
  symlinkSync(join(dir, 'site', 'index.html'), join(dir, 'site', 'start.html'));
  symlinkSync(join(dir, 'secret.txt'), join(dir, 'site', 'leak.txt'));
  symlinkSync(dir, join(dir, 'site', 'up'));
  ({ server } = await startServer({ root: dir, services: null }));
  ({ server: rooted } = await startServer({ root: join(dir, 'site'), services: { analyticsFile: join(dir, 'analytics.jsonl') } }));
  rootedBase = `http://127.0.0.1:${rooted.address().port}`;
  base = `http://127.0.0.1:${server.address().port}`;
});
after(() => {
  server.close();
  rooted.close();
  rmSync(dir, { recursive: true, force: true });
});

test('each answer in the best encoding the browser takes and the build can give', async () => {
  const cases = [
    { what: 'brotli copy of the build', path: '/mirelot.wasm', accept: 'gzip, deflate, br', encoding: 'br' },
    { what: 'no brotli asked for', path: '/mirelot.wasm', accept: 'gzip', encoding: 'gzip' },
    { what: 'nothing compressed asked for', path: '/mirelot.wasm', accept: '', encoding: undefined },
    { what: 'copy older than the file', path: '/main.js', accept: 'gzip, br', encoding: 'gzip' },
  ];
  for (const c of cases) {
    const r = await get(c.path, { 'accept-encoding': c.accept });
    assert.equal(r.status, 200, c.what);
    assert.equal(r.headers['content-encoding'], c.encoding, c.what);
    assert.equal(Number(r.headers['content-length']), r.body.length, c.what);
    const decoded = c.encoding === 'br' ? brotliDecompressSync(r.body) : c.encoding === 'gzip' ? gunzipSync(r.body) : r.body;
    assert.equal(decoded.toString(), (c.path === '/mirelot.wasm' ? wasm : Buffer.from('console.log(1);'.repeat(100))).toString(), c.what);
  }
  assert.equal((await get('/mirelot.wasm', { 'accept-encoding': 'br' })).headers['content-type'], 'application/wasm');
});

test('a copy the browser holds is answered "not modified", a changed file in full', async () => {
  const first = await get('/mirelot.wasm', { 'accept-encoding': 'br' });
  const again = await get('/mirelot.wasm', { 'accept-encoding': 'br', 'if-none-match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  // the validator names the encoding: a gzip copy is not the brotli one
  const gzip = await get('/mirelot.wasm', { 'accept-encoding': 'gzip', 'if-none-match': first.headers.etag });
  assert.equal(gzip.status, 200);
  writeFileSync(join(dir, 'mirelot.wasm'), Buffer.concat([wasm, Buffer.from('v2')]));
  const changed = await get('/mirelot.wasm', { 'if-none-match': first.headers.etag });
  assert.equal(changed.status, 200);
  assert.ok(changed.body.toString().endsWith('v2'));
});

test('a port in use is one line naming the fix, and a missing web build fails the tests at once', async () => {
  const serve = fileURLToPath(new URL('../serve.mjs', import.meta.url));
  const port = server.address().port;
  const r = await new Promise((ok) => execFile(process.execPath, [serve, '--port', String(port), '--root', dir, '--no-services'],
    (error, stdout, stderr) => ok({ code: error?.code, stdout, stderr })));
  assert.equal(r.code, 1);
  assert.equal(r.stdout, '');
  assert.equal(r.stderr, `serve.mjs: 127.0.0.1:${port} is in use: pick another port, e.g. PORT=${port + 1} make play (or --port)\n`);

  await assert.rejects(startForTests(dir), /index\.html, mirelot\.mjs missing\): run `make web` first/);
});

test('bad requests are answered with their status, never served from outside the root', async () => {
  const port = rooted.address().port;
  const { etag } = (await get('/index.html', {}, { at: rootedBase })).headers;
  const cases = [
    { what: 'a lone %', path: '/%', status: 400 },
    { what: 'a bad escape', path: '/%zz', status: 400 },
    { what: 'a link to a file inside the root', path: '/start.html', status: 200 },
    { what: 'a link to a file outside the root', path: '/leak.txt', status: 403 },
    { what: 'a file through a link to a folder outside the root', path: '/up/secret.txt', status: 403 },
    { what: 'If-None-Match: *', path: '/index.html', headers: { 'if-none-match': '*' }, status: 304 },
    { what: 'a weak tag', path: '/index.html', headers: { 'if-none-match': `W/${etag}` }, status: 304 },
    { what: 'a list of tags', path: '/index.html', headers: { 'if-none-match': `"a", W/"b", ${etag}` }, status: 304 },
    { what: 'other tags', path: '/index.html', headers: { 'if-none-match': '"a", W/"b"' }, status: 200 },
    { what: 'an analytics batch of 100 MB, said so', method: 'POST', path: '/services/analytics', headers: { 'content-type': 'application/json', 'content-length': String(100 << 20) }, status: 413 },
    { what: 'an analytics batch as plain text', method: 'POST', path: '/services/analytics', headers: { 'content-type': 'text/plain' }, body: '[{"name":"x"}]', status: 415 },
  ];
  for (const c of cases) {
    const r = c.path.includes('%') ? { status: await rawStatus(port, c.path) } : await get(c.path, c.headers, { at: rootedBase, method: c.method, body: c.body }).catch((e) => ({ status: e.code }));
    assert.equal(r.status, c.status, c.what);
    if (c.path === '/leak.txt' || c.path === '/up/secret.txt') assert.ok(!String(r.body || '').includes('not for the page'), c.what);
  }
  assert.equal((await get('/index.html', {}, { at: rootedBase })).status, 200);
});

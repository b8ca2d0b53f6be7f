// The page's server: which encoding it sends, "not modified" for a copy the browser holds, and its
// start's faults.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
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
let server, base;

// Raw answers: Node's fetch would decode the body and hide what went over the wire.
function get(path, headers = {}) {
  return new Promise((ok, fail) => {
    const req = request(base + path, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail).end();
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
  ({ server } = await startServer({ root: dir, services: null }));
  base = `http://127.0.0.1:${server.address().port}`;
});
after(() => {
  server.close();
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

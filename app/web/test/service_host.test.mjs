// The service host run alone, as a hostile or broken client would use it: every bad request is
// answered and the process lives on; concurrent analytics batches land whole; and a bounded load
// of the game's own requests, every accepted event written exactly once.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const work = mkdtempSync(join(tmpdir(), 'mirelot-host-'));
after(() => rmSync(work, { recursive: true, force: true }));

// `node app/services/host.mjs` as its own process; resolves with the child and its port.
function startHost(dir, extra = []) {
  mkdirSync(dir, { recursive: true });
  writeFileSync(join(dir, 'config.json'), JSON.stringify({ maxBrick: 300 }));
  writeFileSync(join(dir, 'flags.json'), JSON.stringify({ appOpenAd: true }));
  const args = [join(repo, 'app/services/host.mjs'), '--port', '0', '--config', join(dir, 'config.json'),
    '--flags', join(dir, 'flags.json'), '--analytics-out', join(dir, 'analytics.jsonl'), ...extra];
  return new Promise((ok, fail) => {
    const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:(\d+)\/services/);
      if (m) ok({ child, port: Number(m[1]), exited: () => child.exitCode !== null || child.signalCode !== null });
    });
    child.once('exit', (code) => fail(new Error(`host.mjs exited with ${code}: ${out}`)));
  });
}

function call(port, method, path, { headers = {}, body } = {}) {
  return new Promise((ok, fail) => {
    const req = request({ host: '127.0.0.1', port, method, path, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks).toString() }));
    });
    req.on('error', fail);
    req.end(body);
  });
}

// A request written as raw bytes (request lines Node's client would never send); the status line's code.
function raw(port, text) {
  return new Promise((ok, fail) => {
    const s = connect(port, '127.0.0.1', () => s.write(text));
    let got = '';
    s.on('data', (d) => { got += d; });
    s.on('end', () => ok(Number(got.split(' ')[1]) || 0));
    s.on('error', fail);
  });
}

const json = { 'Content-Type': 'application/json' };
const post = (port, batch, headers = json) => call(port, 'POST', '/services/analytics', { headers, body: JSON.stringify(batch) });
const lines = (dir) => readFileSync(join(dir, 'analytics.jsonl'), 'utf8').split('\n').filter((l) => l !== '');

describe('the service host alone', () => {
  const dir = join(work, 'alone');
  let host;
  before(async () => { host = await startHost(dir); });
  after(() => host?.child.kill());

  test('each bad request is answered with its status and the host lives on', async () => {
    const { etag } = (await call(host.port, 'GET', '/services/remote-config')).headers;
    const cases = [
      { what: 'a network named __proto__', path: '/services/ads/vast?network=__proto__&format=rewarded', status: 400 },
      { what: 'a network named constructor', path: '/services/ads/vast?network=constructor&format=rewarded', status: 400 },
      { what: 'a creative named __proto__', path: '/services/ads/creative/__proto__.svg', status: 404 },
      { what: 'a route named __proto__', path: '/services/__proto__', status: 404 },
      { what: 'a plain-text batch', method: 'POST', path: '/services/analytics', headers: { 'Content-Type': 'text/plain' }, body: '[{"name":"x"}]', status: 415 },
      { what: 'a form batch', method: 'POST', path: '/services/analytics', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: 'a=1', status: 415 },
      { what: 'a batch said to be 100 MB', method: 'POST', path: '/services/analytics', headers: { ...json, 'Content-Length': String(100 << 20) }, body: '', status: 413 },
      { what: 'an ad change that is null', method: 'PUT', path: '/services/ads/config', headers: json, body: 'null', status: 400 },
      { what: 'If-None-Match: *', path: '/services/remote-config', headers: { 'If-None-Match': '*' }, status: 304 },
      { what: 'a weak tag', path: '/services/remote-config', headers: { 'If-None-Match': `W/${etag}` }, status: 304 },
      { what: 'a list of tags', path: '/services/remote-config', headers: { 'If-None-Match': `"old", ${etag}` }, status: 304 },
      { what: 'another tag', path: '/services/remote-config', headers: { 'If-None-Match': '"old"' }, status: 200 },
    ];
    for (const c of cases) {
      const r = await call(host.port, c.method || 'GET', c.path, { headers: c.headers, body: c.body }).catch((e) => ({ status: e.code }));
      assert.equal(r.status, c.status, c.what);
      assert.equal(host.exited(), false, c.what);
    }
    for (const line of ['GET http://[::1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n']) {
      assert.equal(await raw(host.port, line), 400, line);
      assert.equal(host.exited(), false, line);
    }
    assert.equal((await call(host.port, 'GET', '/services/remote-config')).status, 200);
  });

  test('a body that grows past the limit is answered 413 before the rest is read', async () => {
    const status = await new Promise((ok, fail) => {
      const req = request({ host: '127.0.0.1', port: host.port, method: 'POST', path: '/services/analytics', headers: { ...json, 'Transfer-Encoding': 'chunked' } }, (res) => {
        res.resume();
        ok(res.statusCode);
      });
      req.on('error', (e) => (e.code === 'EPIPE' || e.code === 'ECONNRESET' ? null : fail(e)));
      const chunk = Buffer.alloc(256 * 1024, 32);
      let sent = 0;
      const pump = () => {
        while (sent < 100 << 20 && !req.destroyed) {
          sent += chunk.length;
          if (!req.write(chunk)) return req.once('drain', pump);
        }
        req.end();
      };
      pump();
    });
    assert.equal(status, 413);
    assert.equal(host.exited(), false);
  });

  test('20 concurrent batches of ~0.9 MB land whole: every line parses, every event once', async () => {
    const pad = 'p'.repeat(900);
    const batches = Array.from({ length: 20 }, (_, b) => ({ events: Array.from({ length: 1000 }, (_, i) => ({ name: 'load', batch: b, i, pad })) }));
    const answers = await Promise.all(batches.map((batch) => post(host.port, batch)));
    for (const a of answers) assert.equal(a.status, 200, a.body);
    const seen = new Map();
    let broken = 0;
    for (const l of lines(dir)) {
      let e;
      try { e = JSON.parse(l); } catch { broken++; continue; }
      if (e.name !== 'load') continue;
      const key = `${e.batch}/${e.i}`;
      seen.set(key, (seen.get(key) || 0) + 1);
    }
    assert.equal(broken, 0);
    assert.equal(seen.size, 20000);
    assert.ok([...seen.values()].every((n) => n === 1));
  });
});

describe('a handler that fails', () => {
  test('answers 500 and the host lives on', async () => {
    const dir = join(work, 'failing');
    mkdirSync(join(dir, 'analytics.jsonl'), { recursive: true }); // a folder where the file should be
    const host = await startHost(dir);
    try {
      const r = await post(host.port, [{ name: 'x' }]);
      assert.equal(r.status, 500);
      assert.equal(host.exited(), false);
      assert.equal((await call(host.port, 'GET', '/services/remote-flags')).status, 200);
    } finally {
      host.child.kill();
    }
  });
});

// A bounded load on loopback: a fixed number of requests of each kind the game makes, a fixed
// number at once; it stops by itself. The figures are printed for the record.
describe('the service host under load', () => {
  const dir = join(work, 'load');
  let host;
  before(async () => { host = await startHost(dir); });
  after(() => host?.child.kill());

  test('analytics, remote documents with ETags and ad requests at once: nothing lost, nothing torn', async () => {
    const ROUNDS = 400;
    const AT_ONCE = 16;
    const { etag } = (await call(host.port, 'GET', '/services/remote-config')).headers;
    let accepted = 0, notModified = 0, ads = 0, failures = 0;
    const work = Array.from({ length: ROUNDS }, (_, n) => async () => {
      const kind = n % 4;
      if (kind === 0 || kind === 1) {
        const events = Array.from({ length: 1 + (n % 50) }, (_, i) => ({ name: 'load', n, i, text: 'x'.repeat((n * 37) % 4000) }));
        const r = await post(host.port, { events });
        if (r.status === 200) accepted += JSON.parse(r.body).accepted;
        else failures++;
      } else if (kind === 2) {
        const r = await call(host.port, 'GET', n % 8 === 2 ? '/services/remote-config' : '/services/remote-flags', { headers: { 'If-None-Match': n % 8 === 2 ? etag : '"none"' } });
        if (r.status === 304) notModified++;
        else if (r.status !== 200) failures++;
      } else {
        const r = await call(host.port, 'GET', `/services/ads/vast?network=primary&format=rewarded&placement=p${n % 5}`);
        if (r.status === 200 && r.body.includes('<VAST')) ads++;
        else failures++;
      }
    });
    const started = process.hrtime.bigint();
    let next = 0;
    await Promise.all(Array.from({ length: AT_ONCE }, async () => {
      while (next < work.length) await work[next++]();
    }));
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    assert.equal(failures, 0);
    assert.equal(notModified, ROUNDS / 8);
    assert.equal(ads, ROUNDS / 4);
    const seen = new Map();
    let broken = 0, written = 0;
    for (const l of lines(dir)) {
      written++;
      let e;
      try { e = JSON.parse(l); } catch { broken++; continue; }
      const key = `${e.n}/${e.i}`;
      seen.set(key, (seen.get(key) || 0) + 1);
    }
    console.log(`service host load: ${ROUNDS} requests, ${AT_ONCE} at once, ${(ROUNDS / seconds).toFixed(0)} requests/s; ${written} lines written, ${broken} broken`);
    assert.equal(broken, 0);
    assert.equal(written, accepted);
    assert.equal(seen.size, accepted);
    assert.ok([...seen.values()].every((c) => c === 1));
  });
});

// The backups' WebDAV server: Debian's `rclone serve webdav` on a free loopback port, with a
// login made fresh at each start, and the proxy that the service host mounts as
// /services/webdav/ so the page reaches it on its own origin. The proxy passes on only what the
// game asks (GET and PUT of users/<support id>.dat, a save's size at most) and adds the login
// itself: the page never holds it.
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { join } from 'node:path';

export const MAX_SAVE = 1 << 20;
const OBJECT = /^\/users\/[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\.dat$/;

// Starts rclone over `root` (made, with its users/ folder, when missing). Resolves with
// { url, user, pass, child, stop }; rejects when rclone is missing or does not come up.
export function startWebdav({ root, host = '127.0.0.1', port = 0 } = {}) {
  mkdirSync(join(root, 'users'), { recursive: true });
  const user = 'mirelot';
  const pass = randomBytes(18).toString('base64url');
  return new Promise((ok, fail) => {
    // The login goes through the environment, not the command line, so ps does not show it.
    const child = spawn('rclone', ['serve', 'webdav', root, '--addr', `${host}:${port}`, '--config', '/dev/null'], {
      stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, RCLONE_USER: user, RCLONE_PASS: pass },
    });
    const stop = () => { if (child.exitCode === null && !child.killed) child.kill('SIGTERM'); };
    process.once('exit', stop);
    let log = '';
    child.stderr.on('data', (d) => {
      log += d;
      const m = /WebDav Server started on (https?:\/\/[^\s/]+)\/?/.exec(log);
      if (m) ok({ url: m[1] + '/', user, pass, child, stop });
    });
    child.once('error', (e) => fail(new Error(`rclone could not start (${e.message}): run scripts/setup`)));
    child.once('exit', (code) => fail(new Error(`rclone serve webdav exited with ${code}: ${log.trim()}`)));
  });
}

// The proxy's handler for `sub` (the path under /webdav); answers every request it is given.
export function webdavProxy(upstream) {
  return (req, res, sub) => {
    const fail = (status, error) => {
      const text = JSON.stringify({ error });
      res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
      res.end(text);
    };
    if (!upstream) return fail(503, 'no WebDAV server is running');
    if (req.method !== 'GET' && req.method !== 'PUT') return fail(405, 'only GET and PUT of a save');
    if (!OBJECT.test(sub)) return fail(404, 'not a backup: users/<support id>.dat');
    if (req.method === 'PUT' && Number(req.headers['content-length'] || 0) > MAX_SAVE) return fail(413, 'larger than a save');
    const target = new URL(sub.slice(1), upstream.url);
    const auth = 'Basic ' + Buffer.from(`${upstream.user}:${upstream.pass}`).toString('base64');
    const headers = { Authorization: auth };
    if (req.method === 'PUT') headers['Content-Type'] = 'application/octet-stream';
    if (req.headers['content-length']) headers['Content-Length'] = req.headers['content-length'];
    const out = httpRequest(target, { method: req.method, headers }, (answer) => {
      const pass = { 'Cache-Control': 'no-store' };
      for (const h of ['content-type', 'content-length', 'etag', 'last-modified']) if (answer.headers[h]) pass[h] = answer.headers[h];
      res.writeHead(answer.statusCode, pass);
      answer.pipe(res);
      // A server gone mid-answer leaves the answer cut short, as the client must see it.
      answer.once('aborted', () => res.destroy());
      answer.once('error', () => res.destroy());
    });
    out.once('error', (e) => (res.headersSent ? res.destroy() : fail(502, `the WebDAV server did not answer: ${e.code || e.message}`)));
    let size = 0;
    req.on('data', (d) => {
      size += d.length;
      if (size > MAX_SAVE) {
        out.destroy();
        if (!res.headersSent) fail(413, 'larger than a save');
        req.destroy();
      }
    });
    req.pipe(out);
  };
}

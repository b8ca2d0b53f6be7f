// Starts serve.mjs on a free port for the browser tests; resolves with the child and its address.
import { spawn } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// `extra` passes options of the mounted service host (--config FILE, --analytics-out FILE, ...);
// with --log-requests, `requests` gathers every answer served ({served, status, bytes, at}).
export function startServer(root, extra = []) {
  return new Promise((ok, fail) => {
    const child = spawn(process.execPath, [join(here, 'serve.mjs'), '--port', '0', '--root', root, ...extra], { stdio: ['ignore', 'pipe', 'inherit'] });
    const requests = [];
    let url = null;
    let out = '';
    let line = '';
    child.stdout.on('data', (d) => {
      line += d;
      for (let nl = line.indexOf('\n'); nl >= 0; nl = line.indexOf('\n')) {
        const text = line.slice(0, nl);
        line = line.slice(nl + 1);
        if (text.startsWith('{"served"')) requests.push(JSON.parse(text));
        else out += text + '\n';
      }
      const m = !url && out.match(/https?:\/\/[\d.]+:\d+\//);
      if (m) ok({ child, url: (url = m[0]), requests });
    });
    child.once('exit', (code) => fail(new Error(`serve.mjs exited with ${code}: ${out}`)));
    child.once('error', fail);
  });
}

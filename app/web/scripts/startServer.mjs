// Starts serve.mjs on a free port for the browser tests; resolves with the child and its address.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// `extra` passes options of the mounted service host (--config FILE, --analytics-out FILE, ...);
// with --log-requests, `requests` gathers every answer served ({served, status, bytes, at}).
// A missing web build fails at once, saying what to run, instead of a page that never starts.
export function startServer(root, extra = []) {
  const missing = ['index.html', 'main.js', 'mirelot.mjs', 'mirelot.wasm'].filter((f) => !existsSync(join(root, f)));
  if (missing.length) return Promise.reject(new Error(`no web build in ${root} (${missing.join(', ')} missing): run \`make web\` first`));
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

// Starts serve.mjs on a free port for the browser tests; resolves with the child and its address.
import { spawn } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// `extra` passes options of the mounted service host (--config FILE, --analytics-out FILE, ...).
export function startServer(root, extra = []) {
  return new Promise((ok, fail) => {
    const child = spawn(process.execPath, [join(here, 'serve.mjs'), '--port', '0', '--root', root, ...extra], { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/https?:\/\/[\d.]+:\d+\//);
      if (m) ok({ child, url: m[0] });
    });
    child.once('exit', (code) => fail(new Error(`serve.mjs exited with ${code}: ${out}`)));
    child.once('error', fail);
  });
}

// `npm run build`: type-checks the sources, bundles them with three.js into build/web/main.js
// beside the wasm output, copies the page and writes the app's icons, manifest and service worker.
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';
import { writePwa } from './pwa.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const out = resolve(process.env.MIRELOT_WEB_OUT || join(here, '../../build/web'));
mkdirSync(out, { recursive: true });

execFileSync(process.execPath, [join(here, 'node_modules/typescript/bin/tsc'), '--noEmit', '-p', here], { stdio: 'inherit' });

await build({
  entryPoints: [join(here, 'src/main.ts')],
  bundle: true,
  format: 'esm',
  target: ['es2020'],
  minify: true,
  sourcemap: 'linked',
  legalComments: 'none',
  outfile: join(out, 'main.js'),
  logLevel: 'warning',
});
copyFileSync(join(here, 'index.html'), join(out, 'index.html'));
const version = writePwa(out);
if (!existsSync(join(out, 'mirelot.wasm'))) console.warn(`warning: ${out}/mirelot.wasm is missing; build the wasm target first`);
// Brotli copies at the best level for the server to send as they are (a quarter smaller than gzip
// for the wasm); a copy older than its file is not used, so a rebuilt wasm is never sent stale.
for (const f of ['index.html', 'main.js', 'mirelot.mjs', 'mirelot.wasm', 'sw.js', 'manifest.webmanifest']) {
  if (!existsSync(join(out, f))) continue;
  const body = readFileSync(join(out, f));
  const params = {
    [constants.BROTLI_PARAM_QUALITY]: 11,
    [constants.BROTLI_PARAM_SIZE_HINT]: body.length,
    [constants.BROTLI_PARAM_MODE]: f.endsWith('.wasm') ? constants.BROTLI_MODE_GENERIC : constants.BROTLI_MODE_TEXT,
  };
  writeFileSync(join(out, f + '.br'), brotliCompressSync(body, { params }));
}
console.log(`web build in ${out} (offline cache ${version})`);

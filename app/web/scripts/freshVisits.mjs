// Fresh first visits for the measuring scripts: each on its own server (which logs every answer it
// sends) and in its own phone-sized browser context, so nothing is cached from the visit before.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from './launchChromium.mjs';
import { startServer } from './startServer.mjs';

const here = resolve(dirname(fileURLToPath(import.meta.url)), '..');

// Calls `visit(page, server, context)` for each of `count` visits; resolves with what each returned.
export async function freshVisits(root, count, visit) {
  const browser = await launchChromium();
  const results = [];
  try {
    for (let v = 0; v < count; v++) {
      const server = await startServer(root, ['--log-requests']);
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
      try {
        results.push(await visit(await context.newPage(), server, context, v));
      } finally {
        await context.close();
        server.child.kill();
      }
    }
  } finally {
    await browser.close();
  }
  return results;
}

export const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

// One line per path served: the bytes of each answer.
export function printByPath(heading, served) {
  const byPath = new Map();
  for (const r of served) byPath.set(r.served, [...(byPath.get(r.served) || []), r.bytes]);
  console.log(heading);
  for (const [path, bytes] of byPath) console.log(`  ${path}: ${bytes.join(' + ')}`);
}

// The scripts' two options: `--root DIR` (the web build, build/web by default) and `--visits N`.
export function visitOptions(defaultVisits, maxVisits) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 ? args[i + 1] : fallback;
  };
  const root = resolve(option('--root', join(here, '../../build/web')));
  const visits = Number(option('--visits', defaultVisits));
  if (!Number.isInteger(visits) || visits < 1 || visits > maxVisits) throw new Error(`--visits takes 1..${maxVisits}`);
  return { root, visits };
}

// `node bench/headless_speed.mjs --save DIR [--seconds S] [--runs N] [--cpu LIST]`: how many times
// faster than real time `mirelot run` plays S game seconds (`seconds`) of the game saved in DIR,
// once on a copy in memory (/dev/shm) and once on a copy on disk (the system's temporary folder).
// Prints the median of N runs of each: "memory: ... x real time" and "disk: ... x real time".
import { spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const save = option('--save');
const seconds = Number(option('--seconds', 600));
const runs = Number(option('--runs', 3));
const cpu = option('--cpu', '');
const mirelot = join(root, 'build/native/bin/mirelot');
if (!save || !existsSync(save)) throw new Error('--save takes the folder of a saved game (mirelot bot --data-dir)');
if (!existsSync(mirelot)) throw new Error(`${mirelot} is missing (make native)`);

// One run: the game loaded from a fresh copy, the loader waited out, play begun by taps, then the
// timed command alone.
async function run(parent) {
  const dir = mkdtempSync(join(parent, 'mirelot-headless-'));
  try {
    cpSync(save, dir, { recursive: true });
    const command = cpu ? ['taskset', ['-c', cpu, mirelot, 'run', '--data-dir', dir]] : [mirelot, ['run', '--data-dir', dir]];
    const child = spawn(command[0], command[1], { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
    const ask = async (c) => {
      child.stdin.write(JSON.stringify(c) + '\n');
      const { value, done } = await lines.next();
      if (done) throw new Error(`mirelot run ended before answering ${c.cmd}`);
      const answer = JSON.parse(value);
      if (!answer.ok) throw new Error(`${c.cmd}: ${answer.error}`);
      return answer;
    };
    await ask({ cmd: 'wait', path: 'Intro', op: 'absent', frames: 1800 });
    for (let i = 0; i < 20; i++) {
      if ((await ask({ cmd: 'get', path: 'GameManager.gameState' })).value === 'Playing') break;
      await ask({ cmd: 'tap' });
      await ask({ cmd: 'frames', n: 20 });
    }
    const t0 = process.hrtime.bigint();
    await ask({ cmd: 'seconds', s: seconds });
    const took = Number(process.hrtime.bigint() - t0) / 1e9;
    child.stdin.end();
    await new Promise((ok) => child.on('close', ok));
    return seconds / took;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const places = [
  ['memory', existsSync('/dev/shm') ? '/dev/shm' : tmpdir()],
  ['disk', tmpdir()],
];
for (const [what, parent] of places) {
  const speeds = [];
  for (let i = 0; i < runs; i++) speeds.push(await run(parent));
  console.log(`${what}: ${median(speeds).toFixed(0)} x real time (${parent}; each: ${speeds.map((s) => s.toFixed(0)).join(', ')})`);
}

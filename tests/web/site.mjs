// The browser test's own copies of the built site and servers of them (scripts/web --serve-only),
// for what the shared server cannot show: a server that goes away (offline play), a site that is
// rebuilt under a running page, another listening address and its QR code.
import { spawn, execFileSync } from 'node:child_process';
import { appendFileSync, copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The files of the build as its service worker lists them (web/offline_copy.cmake).
export function siteFiles(folder) {
  const worker = readFileSync(join(folder, 'sw.js'), 'utf8');
  return [...worker.matchAll(/^ {2}'([^']+)': '[0-9a-f]{64}',$/gm)].map((m) => m[1]);
}
export function buildOf(folder) {
  return /^const build = '([0-9a-f]+)';$/m.exec(readFileSync(join(folder, 'sw.js'), 'utf8'))?.[1];
}

// A copy of the site in a fresh folder (the service worker and page included).
export function copySite(from) {
  const to = mkdtempSync(join(tmpdir(), 'tb-site-'));
  for (const name of [...siteFiles(from), 'sw.js']) copyFileSync(join(from, name), join(to, name));
  return to;
}

// What a rebuild does to the site: a game file changes and the page and the worker are stamped
// again with the new content hash, by the build's own script.
export function rebuildSite(folder) {
  appendFileSync(join(folder, 'towerbreaker.js'), `\n// rebuilt at ${Date.now()}\n`);
  const files = siteFiles(folder).filter((n) => n !== 'index.html');
  execFileSync('cmake', [`-DSITE=${folder}`, `-DTEMPLATES=${join(root, 'web')}`, `-DFILES=${files.join(':')}`,
    '-P', join(root, 'web', 'offline_copy.cmake')], { stdio: 'pipe' });
  return buildOf(folder);
}

// scripts/web --serve-only on `folder`; resolves once it prints its address, with everything it
// printed so far and a stop().
export function serve(folder, args = ['0']) {
  const child = spawn(join(root, 'scripts', 'web'), ['--serve-only', ...args],
    { env: { ...process.env, TB_WEB_BUILD_DIR: folder }, stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => { stop(); reject(new Error(`no address within 10 s: ${out}`)); }, 10000);
    const seen = () => {
      const url = /^web: serving .* on (http:\S+)$/m.exec(out)?.[1];
      // The QR code, when there is one, ends with the line about https.
      if (url && (!/scan this code/.test(out) || /over plain http/.test(out))) {
        clearTimeout(timer);
        resolve({ url, output: () => out, stop });
      }
    };
    child.stdout.on('data', (d) => { out += d; seen(); });
    child.stderr.on('data', (d) => { out += d; });
    child.on('exit', (code) => { clearTimeout(timer); reject(Object.assign(new Error(out.trim()), { code })); });
  });
}

// The QR code a server printed, read back with zbarimg: the text it holds.
export function decodeQr(output) {
  const lines = output.split('\n');
  const first = lines.findIndex((l) => /scan this code/.test(l)) + 1;
  const block = lines.slice(first).filter((l) => /^[█▀▄ ]+$/.test(l));
  if (first === 0 || block.length === 0) throw new Error('no QR code printed');
  // Light modules are drawn: a full block is two light ones, a space two dark ones.
  const rows = [];
  for (const line of block) {
    const chars = [...line];
    rows.push(chars.map((c) => c === ' ' || c === '▄'));
    rows.push(chars.map((c) => c === ' ' || c === '▀'));
  }
  const scale = 6;
  const width = rows[0].length * scale;
  const bits = rows.flatMap((row) => Array(scale).fill(row.flatMap((dark) => Array(scale).fill(dark ? '1' : '0')).join(' ')));
  const folder = mkdtempSync(join(tmpdir(), 'tb-qr-'));
  try {
    const picture = join(folder, 'qr.pbm');
    writeFileSync(picture, `P1\n${width} ${rows.length * scale}\n${bits.join('\n')}\n`);
    return execFileSync('zbarimg', ['--quiet', '--raw', picture], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

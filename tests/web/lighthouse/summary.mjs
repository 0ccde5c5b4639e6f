// Lighthouse's JSON report as a benchmark report (bench/report reads it): the performance score
// and the figures behind it, times in milliseconds. Prints the score and the blocking time with
// their goals, the long tasks Lighthouse counts (under its simulated CPU slowdown, by the script
// it blames) and the longest tasks of the run's trace with what ran in them (long_tasks.mjs).
//   node summary.mjs LIGHTHOUSE.json TRACE.json REPORT.json
import { readFileSync, writeFileSync } from 'node:fs';
import { longestTasks } from './long_tasks.mjs';

const [from, traceFile, to] = process.argv.slice(2);
const lh = JSON.parse(readFileSync(from, 'utf8'));
const audit = (id) => lh.audits[id]?.numericValue ?? null;
const longTasks = lh.audits['long-tasks']?.details?.items ?? [];
const file = (url) => (url ? url.replace(/[?#].*$/, '').replace(/^.*\//, '') || url : 'unattributed');
const run = {
  name: 'BM_Lighthouse',
  run_name: 'BM_Lighthouse',
  run_type: 'iteration',
  iterations: 1,
  score: lh.categories.performance.score,
  total_blocking_ms: audit('total-blocking-time'),
  first_contentful_paint_ms: audit('first-contentful-paint'),
  largest_contentful_paint_ms: audit('largest-contentful-paint'),
  speed_index_ms: audit('speed-index'),
  interactive_ms: audit('interactive'),
  main_thread_ms: audit('mainthread-work-breakdown'),
  transferred_mb: audit('total-byte-weight') / (1024 * 1024),
  long_tasks: longTasks.length,
  longest_task_ms: Math.max(0, ...longTasks.map((t) => t.duration)),
  // The game's start-up is its script's longest task; the longest of all may be the browser's
  // own, a wait on its GPU process that Lighthouse leaves unattributed.
  startup_task_ms: Math.max(0, ...longTasks.filter((t) => file(t.url) === 'towerbreaker.js').map((t) => t.duration)),
};
const problem = lh.runtimeError?.message;
if (problem) Object.assign(run, { error_occurred: true, error_message: problem });
writeFileSync(to, JSON.stringify({ context: { lighthouse: lh.lighthouseVersion, preset: lh.configSettings.formFactor }, benchmarks: [run] }, null, 1));

const round = (t) => `${Math.round(t)} ms`;
const lines = [
  `lighthouse ${lh.lighthouseVersion} (${lh.configSettings.formFactor}): performance ${run.score} (goal >= 0.9), ` +
    `total blocking time ${round(run.total_blocking_ms)} (goal < 300 ms), ${longTasks.length} long tasks`,
];
if (problem) lines.push(`  the run failed: ${problem}`);
if (longTasks.length) {
  lines.push('  long tasks as Lighthouse counts them (simulated slowdown), longest first:');
  for (const t of [...longTasks].sort((a, b) => b.duration - a.duration).slice(0, 8))
    lines.push(`    ${round(t.duration).padStart(8)} at ${round(t.startTime).padStart(8)}  ${file(t.url)}`);
}
const seen = longestTasks(JSON.parse(readFileSync(traceFile, 'utf8')), 5).filter((t) => t.durationMs >= 50);
if (seen.length) {
  lines.push('  the longest tasks of the page in its trace (as run here), with what ran in them:');
  const list = (items) => items.map((p) => `${p.what} ${round(p.ms)}`).join(', ');
  for (const t of seen) {
    const cpu = t.cpuMs === null ? '' : ` (its thread busy ${round(t.cpuMs)})`;
    const waited = t.cpuMs !== null && t.cpuMs < t.durationMs / 4;
    const ran = t.parts.length ? list(t.parts) : `nothing of the page's${waited ? ': the thread waited on the browser' : ''}`;
    lines.push(`    ${round(t.durationMs).padStart(8)} at ${round(t.atMs).padStart(8)}${cpu}  ${ran}`);
    if (t.hot.length) lines.push(`${' '.repeat(24)}most sampled: ${list(t.hot)}`);
  }
}
console.log(lines.join('\n'));

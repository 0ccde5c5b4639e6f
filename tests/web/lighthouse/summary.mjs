// Lighthouse's JSON report as a benchmark report (bench/report reads it): the performance score
// and the figures behind it, times in milliseconds.
//   node summary.mjs LIGHTHOUSE.json REPORT.json
import { readFileSync, writeFileSync } from 'node:fs';

const [from, to] = process.argv.slice(2);
const lh = JSON.parse(readFileSync(from, 'utf8'));
const audit = (id) => lh.audits[id]?.numericValue ?? null;
const longTasks = lh.audits['long-tasks']?.details?.items ?? [];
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
};
const problem = lh.runtimeError?.message;
if (problem) Object.assign(run, { error_occurred: true, error_message: problem });
writeFileSync(to, JSON.stringify({ context: { lighthouse: lh.lighthouseVersion, preset: lh.configSettings.formFactor }, benchmarks: [run] }, null, 1));
console.log(`lighthouse ${lh.lighthouseVersion} (${lh.configSettings.formFactor}): performance ${run.score}, ` +
  `total blocking time ${Math.round(run.total_blocking_ms)} ms, ${longTasks.length} long tasks`);

// The page's longest main-thread tasks in a chromium trace, with what ran in each: the trace
// events directly under the task (a script's evaluation, a function called, a WebAssembly
// compile, a timer or animation frame, with their URL or function name) and the functions the
// CPU profiler found running most often in it (the WebAssembly's by name where the build keeps
// its function names). Times are the trace's own, as the machine ran them, in milliseconds.
const ms = (us) => us / 1000;

// The file part of an address, so a line stays readable.
const fileOf = (url) => (url ? url.replace(/[?#].*$/, '').replace(/^.*\//, '') || url : '');

// The renderer's main thread that navigated to the page (not about:blank), and the navigation's
// time: the page's tasks are counted from it.
function pageThread(events) {
  for (const e of events) {
    const data = e.args?.data;
    if (e.name === 'navigationStart' && data?.isLoadingMainFrame && /^https?:/.test(data.documentLoaderURL ?? ''))
      return { pid: e.pid, tid: e.tid, start: e.ts };
  }
  return null;
}

// The trace events that say what a task did, and how a line calls them.
const kinds = {
  TimerFire: 'timer',
  FireAnimationFrame: 'animation frame',
  EventDispatch: 'event',
  RunMicrotasks: 'promise callbacks',
  XHRReadyStateChange: 'request',
  XHRLoad: 'request',
  EvaluateScript: 'script',
  FunctionCall: 'call',
  'v8.compile': 'compile',
  'v8.compileModule': 'compile',
  'v8.wasm.streamFromResponseCallback': 'WebAssembly stream',
  'v8.wasm.compiledModule': 'WebAssembly compiled',
  ParseHTML: 'HTML',
  ParseAuthorStyleSheet: 'style sheet',
  UpdateLayoutTree: 'style',
  Layout: 'layout',
  Paint: 'paint',
  MajorGC: 'garbage collection',
  MinorGC: 'garbage collection',
};

// What an event under a task was, in a few words: its kind, and the function or script it ran
// (its own, or that of the first call inside it).
function label(e, inside) {
  const described = (x) => {
    const data = x.args?.data ?? x.args?.beginData ?? {};
    const where = fileOf(data.url ?? data.stackTrace?.[0]?.url);
    const name = data.functionName ? `${data.functionName}()` : '';
    return [data.type, name, where].filter(Boolean).join(' ');
  };
  let detail = described(e);
  if (!detail) {
    const call = inside.find((x) => x.name === 'FunctionCall' && x.ts >= e.ts && x.ts + x.dur <= e.ts + e.dur);
    if (call) detail = described(call);
  }
  return [kinds[e.name], detail].filter(Boolean).join(' ');
}

// The samples of the thread's CPU profile as [time, function, duration], on the trace's clock.
function profileSamples(events, thread) {
  const starts = new Map();
  const nodes = new Map();
  const samples = [];
  const clock = new Map();
  for (const e of events) {
    if (e.pid !== thread.pid) continue;
    // A profile is the thread's when it began on it; its chunks may come from elsewhere.
    if (e.name === 'Profile' && e.tid === thread.tid) starts.set(e.id, e.args?.data?.startTime ?? e.ts);
    if (e.name !== 'ProfileChunk' || !starts.has(e.id)) continue;
    const chunk = e.args?.data ?? {};
    for (const node of chunk.cpuProfile?.nodes ?? []) {
      const frame = node.callFrame ?? {};
      nodes.set(`${e.id}:${node.id}`, frame.functionName || `(anonymous ${fileOf(frame.url) || 'code'})`);
    }
    let at = clock.get(e.id) ?? starts.get(e.id);
    const ids = chunk.cpuProfile?.samples ?? [];
    ids.forEach((id, i) => {
      at += chunk.timeDeltas?.[i] ?? 0;
      samples.push([at, `${e.id}:${id}`]);
    });
    clock.set(e.id, at);
  }
  // A sample stands for the time to the next one.
  samples.sort((a, b) => a[0] - b[0]);
  return samples.map(([at, key], i) => [at, nodes.get(key) ?? '(unknown)', (samples[i + 1]?.[0] ?? at) - at]);
}

// The `count` longest tasks of the page's main thread, longest first:
// [{ atMs, durationMs, cpuMs, parts: [{ what, ms }], hot: [{ what, ms }] }]. The thread's own CPU
// time far below the task's length means it waited, on another process mostly (the GPU's).
export function longestTasks(trace, count) {
  const events = Array.isArray(trace) ? trace : trace.traceEvents ?? [];
  const thread = pageThread(events);
  if (!thread) return [];
  const onThread = events.filter((e) => e.pid === thread.pid && e.tid === thread.tid && e.ph === 'X' && e.dur > 0);
  const tasks = onThread
    .filter((e) => e.name === 'RunTask' && e.ts >= thread.start)
    .sort((a, b) => b.dur - a.dur)
    .slice(0, count);
  const samples = profileSamples(events, thread);
  return tasks.map((task) => {
    const end = task.ts + task.dur;
    // What the task ran: its outermost events of a kind that says so, in start order.
    const inside = onThread
      .filter((e) => e !== task && e.ts >= task.ts && e.ts + e.dur <= end)
      .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const top = [];
    for (const e of inside) {
      if (e.name in kinds && (!top.length || e.ts >= top.at(-1).ts + top.at(-1).dur)) top.push(e);
    }
    const parts = new Map();
    for (const e of top) parts.set(label(e, inside), (parts.get(label(e, inside)) ?? 0) + ms(e.dur));
    const hot = new Map();
    for (const [at, what, lasted] of samples)
      if (at >= task.ts && at < end && what !== '(idle)') hot.set(what, (hot.get(what) ?? 0) + ms(lasted));
    // Parts under a millisecond say nothing about a long task.
    const largest = (m, n) => [...m].filter(([, t]) => t >= 1).sort((a, b) => b[1] - a[1]).slice(0, n)
      .map(([what, t]) => ({ what, ms: t }));
    return {
      atMs: ms(task.ts - thread.start),
      durationMs: ms(task.dur),
      cpuMs: task.tdur === undefined ? null : ms(task.tdur),
      parts: largest(parts, 4),
      hot: largest(hot, 5),
    };
  });
}

// long_tasks.mjs on a small trace: a blank page's thread before the game's, a worker's long task
// and profile, and on the page's thread a start-up timer, a wait on the browser and a frame.
//   node --test tests/web/lighthouse/long_tasks.test.mjs
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { longestTasks } from './long_tasks.mjs';

const page = { pid: 2, tid: 20 };
const worker = { pid: 2, tid: 21 };
const script = 'http://127.0.0.1:1/towerbreaker.js?build=abc';
const at = (ms) => 1_000_000 + ms * 1000;  // the page's navigation is at 1 s
const slice = (where, name, fromMs, forMs, more = {}) =>
  ({ ...where, ph: 'X', name, ts: at(fromMs), dur: forMs * 1000, ...more });
const call = (where, fromMs, forMs, data) => slice(where, 'FunctionCall', fromMs, forMs, { args: { data } });

const trace = {
  traceEvents: [
    { pid: 1, tid: 1, name: 'navigationStart', ts: at(-500), args: { data: { isLoadingMainFrame: true, documentLoaderURL: '' } } },
    slice({ pid: 1, tid: 1 }, 'RunTask', -400, 900),
    { ...page, name: 'navigationStart', ts: at(0), args: { data: { isLoadingMainFrame: true, documentLoaderURL: 'http://127.0.0.1:1/' } } },
    // Before the navigation: not the page's.
    slice(page, 'RunTask', -100, 90),
    // The start-up: a timer calling into the script, the thread busy 300 ms of 400.
    slice(page, 'RunTask', 100, 400, { tdur: 300_000 }),
    slice(page, 'TimerFire', 100.01, 399),
    call(page, 100.02, 398, { url: script, functionName: '' }),
    slice(page, 'V8.StackGuard', 150, 5),
    // Nothing of the page's: the thread waits 200 ms on the browser.
    slice(page, 'RunTask', 600, 200, { tdur: 500 }),
    // A frame: the game's step, then a paint, and a layout too short to name.
    slice(page, 'RunTask', 900, 80, { tdur: 79_000 }),
    slice(page, 'FireAnimationFrame', 900.01, 70),
    call(page, 900.02, 69, { url: script, functionName: 'Browser_mainLoop_runner' }),
    slice(page, 'Paint', 972, 2),
    slice(page, 'Layout', 975, 0.5),
    slice(page, 'RunTask', 1000, 10),
    // Another thread of the same process: longer, but not the page's.
    slice(worker, 'RunTask', 100, 900),
    // The page thread's profile (its chunks written by the sampling thread) and the worker's.
    { ...page, name: 'Profile', id: '0x1', ts: at(100), args: { data: { startTime: at(100) } } },
    {
      pid: 2, tid: 99, name: 'ProfileChunk', id: '0x1', ts: at(500), args: {
        data: {
          cpuProfile: {
            nodes: [{ id: 1, callFrame: { functionName: '(root)' } }, { id: 2, callFrame: { functionName: 'tb::makeMeshes' } },
              { id: 3, callFrame: { functionName: '(idle)' } }],
            samples: [2, 2, 2, 3],
          },
          timeDeltas: [0, 100_000, 100_000, 100_000],
        },
      },
    },
    { ...worker, name: 'Profile', id: '0x2', ts: at(100), args: { data: { startTime: at(100) } } },
    {
      ...worker, name: 'ProfileChunk', id: '0x2', ts: at(500), args: {
        data: { cpuProfile: { nodes: [{ id: 1, callFrame: { functionName: 'workerThing' } }], samples: [1, 1] }, timeDeltas: [10_000, 100_000] },
      },
    },
  ],
};

test('the page thread\'s tasks after its navigation, longest first, as many as asked', () => {
  const tasks = longestTasks(trace, 3);
  assert.deepEqual(tasks.map((t) => [t.atMs, t.durationMs]), [[100, 400], [600, 200], [900, 80]]);
  assert.equal(longestTasks(trace, 1).length, 1);
});

test('each task says what ran in it, and how long its thread was busy', () => {
  const [startUp, wait, frame] = longestTasks(trace, 3);
  assert.deepEqual(startUp.parts, [{ what: 'timer towerbreaker.js', ms: 399 }]);
  assert.equal(startUp.cpuMs, 300);
  assert.deepEqual(wait.parts, []);
  assert.equal(wait.cpuMs, 0.5);
  assert.deepEqual(frame.parts, [{ what: 'animation frame Browser_mainLoop_runner() towerbreaker.js', ms: 70 },
    { what: 'paint', ms: 2 }]);
});

test('the sampled functions are the page thread\'s own, each sample lasting to the next, idle left out', () => {
  const [startUp, wait] = longestTasks(trace, 3);
  assert.deepEqual(startUp.hot, [{ what: 'tb::makeMeshes', ms: 300 }]);
  assert.deepEqual(wait.hot, []);
});

test('a trace without a navigation to a page has no tasks of it', () => {
  assert.deepEqual(longestTasks({ traceEvents: trace.traceEvents.filter((e) => e.pid !== 2 || e.name !== 'navigationStart') }, 3), []);
  assert.deepEqual(longestTasks([], 3), []);
});

// The browser's figures for scripts/bench, taken in the browser test's own headless chromium
// (software GL, so ratios and counts, not a phone's frame times): the bytes a first visit
// downloads, the wait from navigation to the first frame and to the garage, where a frame's time
// goes in the wasm build, the WebGL calls a frame makes, and the frames of the low graphics
// level against high on a phone-sized screen. Each load is a fresh context without the offline
// copy, so nothing comes from a cache. The autopilot taps through the menus as soon as a player
// could, as in the native start-up figure, and plays map 1 as in the native frame figure.
import { statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The game's probe with the page's clock (ms since navigation) at the moment it was read.
const probeNow = (tab) => tab.evaluate(() => ({ p: window.Module?.tbProbe?.([]) ?? null, at: performance.now() }));

async function until(tab, test, ms, every = 50) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const seen = await probeNow(tab).catch(() => null);
    if (seen?.p && test(seen.p)) return seen;
    await sleep(every);
  }
  return null;
}

// Animation frames shown in `ms` of the page's clock.
const framesShown = (tab, ms) => tab.evaluate((span) => new Promise((resolve) => {
  let frames = 0;
  const start = performance.now();
  const next = (now) => {
    if (now - start >= span) return resolve(frames / ((now - start) / 1000));
    frames++;
    requestAnimationFrame(next);
  };
  requestAnimationFrame(next);
}), ms);

// WebGL calls per animation frame over `count` frames: every method of the context counted while
// the game draws (the game calls them through the prototype, so counting wraps it there).
const glCallsPerFrame = (tab, count) => tab.evaluate((n) => new Promise((resolve) => {
  const proto = WebGL2RenderingContext.prototype;
  const originals = {};
  let calls = 0;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof d.value !== 'function' || name === 'constructor') continue;
    originals[name] = d.value;
    proto[name] = function (...args) { calls++; return originals[name].apply(this, args); };
  }
  let frames = 0;
  const next = () => {
    if (++frames <= n) return requestAnimationFrame(next);
    for (const [name, f] of Object.entries(originals)) proto[name] = f;
    resolve(calls / n);
  };
  requestAnimationFrame(next);
}), count);

// A fresh visit to `query`; the tab and what it took to reach the garage and a level.
async function visit(browser, contextOptions, url, query, game) {
  const context = await browser.newContext({ ...contextOptions, serviceWorkers: 'block' });
  const tab = await context.newPage();
  await tab.goto(url + query);
  // The start menu's PLAY as the first frames show it; the garage is up once it is gone.
  const menu = await until(tab, (q) => game.startButton(q), 120000);
  const menuPath = menu && game.startButton(menu.p).path;
  const garage = menu && await until(tab, (q) => game.inGarage(q) && !game.reachable(q, menuPath), 120000);
  const level = garage && await until(tab, game.inLevel, 120000);
  const firstFrameMs = await tab.evaluate(() => window.Module?.tbFirstFrameMs ?? null);
  return { context, tab, firstFrameMs, garageMs: garage?.at ?? null, inLevel: Boolean(level), levelTime: level?.p.time };
}

// The split of the last frames, after the game played `frames` of them in the level.
async function frameSplit(tab, frames) {
  await tab.evaluate(() => Module._tb_web_reset_frame_times(Module.tbRun));
  await tab.evaluate((n) => new Promise((resolve) => {
    let seen = 0;
    const next = () => (++seen >= n ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), frames);
  return (await probeNow(tab)).p.frameMs;
}

// The span of map 1's play whose logic and physics compare with the native ones: game seconds
// from the start of play, the same as bench/frame_cost.cpp's kSpanStart and kSpanEnd. The cost of
// a frame differs much between the drive to the first towers and the fight at them, so both sides
// take the same part of the play, by game time.
const spanStart = 5;
const spanEnd = 40;

// The split of the frames over that span; `levelTime` is the game's clock when play began.
async function spanSplit(tab, levelTime) {
  // Read now and then: a probe of the whole scene between frames slows the page's frames. A
  // slow software-GL page plays a second of fixed steps in several, so the waits are long.
  const at = (seconds) => until(tab, (q) => q.time >= levelTime + seconds, 600000, 250);
  if (!await at(spanStart)) throw new Error(`the level did not reach ${spanStart} s of play`);
  await tab.evaluate(() => Module._tb_web_reset_frame_times(Module.tbRun));
  if (!await at(spanEnd)) throw new Error(`the level did not reach ${spanEnd} s of play`);
  return (await probeNow(tab)).p.frameMs;
}

// Drawing-buffer pixels per CSS pixel the page picks on a screen of `ratio` device pixels per CSS
// pixel, once the game draws.
async function canvasRatioAt(browser, contextOptions, url, ratio) {
  const context = await browser.newContext({ ...contextOptions, deviceScaleFactor: ratio, serviceWorkers: 'block' });
  try {
    const tab = await context.newPage();
    await tab.goto(url);
    await until(tab, (q) => q.time > 0.3, 120000);
    return await tab.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.width / c.getBoundingClientRect().width;
    });
  } finally {
    await context.close();
  }
}

const gzipped = (site, name) => statSync(join(site, name + '.gz')).size;

// Writes the figures as a benchmark report (bench/report reads it) to `file`.
export async function measureBrowser({ browser, contextOptions, url, site, file, game }) {
  const counters = {};
  const mb = (bytes) => bytes / (1024 * 1024);
  const parts = { wasm: 'towerbreaker.wasm', data: 'towerbreaker.data', js: 'towerbreaker.js', page: 'index.html' };
  let total = 0;
  for (const [key, name] of Object.entries(parts)) {
    const size = gzipped(site, name);
    counters[`${key}_mb`] = mb(size);
    total += size;
  }
  counters.download_mb = mb(total);

  // The default graphics level, as a first visit gets it.
  const first = await visit(browser, contextOptions, url, '?--autopilot&--seed=1', game);
  if (!first.inLevel) throw new Error('the autopilot did not reach a level within two minutes');
  counters.first_frame_s = first.firstFrameMs / 1000;
  counters.garage_s = first.garageMs / 1000;
  counters.canvas_pixel_ratio = await first.tab.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width / c.getBoundingClientRect().width;
  });
  counters.device_pixel_ratio = contextOptions.deviceScaleFactor;
  // Counted on the drive to the first towers.
  counters.gl_calls = await glCallsPerFrame(first.tab, 30);
  await first.context.close();
  counters.canvas_pixel_ratio_at_3 = await canvasRatioAt(browser, contextOptions, url, 3);

  // The frame's split in a visit of its own that steps 1/60 s of game time a frame, as the
  // native figure does: a slow page's frame would step several physics steps at once, but its
  // components' frame ticks, calls and routines only once. The level's first seconds make what
  // it shows and plays first (a sound is made the first time it plays, which the native
  // figure's silent audio never does): the span starts after them.
  const fixed = await visit(browser, contextOptions, url, '?--autopilot&--seed=1&--fixed-step', game);
  if (!fixed.inLevel) throw new Error('with --fixed-step the autopilot did not reach a level');
  const split = await spanSplit(fixed.tab, fixed.levelTime);
  for (const key of ['mean', 'logic', 'physics', 'ui', 'draw']) counters[`frame_${key}_ms`] = split[key];
  counters.frame_game_ms = split.gameSeconds * 1000;
  counters.logic_per_sixtieth_ms = split.logicPerSixtieth;
  counters.physics_per_sixtieth_ms = split.physicsPerSixtieth;
  await fixed.context.close();

  // Low against high, each in a level of its own visit, in the same software run.
  for (const level of ['low', 'high']) {
    const v = await visit(browser, contextOptions, url, `?--autopilot&--seed=1&--graphics=${level}`, game);
    if (!v.inLevel) throw new Error(`with --graphics=${level} the autopilot did not reach a level`);
    await sleep(2000);
    counters[`${level}_fps`] = await framesShown(v.tab, 5000);
    counters[`${level}_step_ms`] = (await frameSplit(v.tab, 30)).mean;
    await v.context.close();
  }
  counters.low_high_ratio = counters.low_fps / counters.high_fps;

  const run = { name: 'BM_Browser', run_name: 'BM_Browser', run_type: 'iteration', iterations: 1, ...counters };
  writeFileSync(file, JSON.stringify({ context: { source: 'tests/web/measure.mjs' }, benchmarks: [run] }, null, 1));
  return counters;
}

// Plays the browser build in headless chromium on a phone-sized touch screen, as a player would:
// load, look, tap through the menu, drive and fire with two fingers, leave and come back.
//   node browser_test.mjs --url http://127.0.0.1:PORT/ --chromium /usr/bin/chromium [--shots DIR]
// The game is read through Module.tbProbe() (web/scene_probe.hpp): the active objects, their
// component classes and positions, and where its buttons are on the screen.
// A step the game cannot offer yet (its scene has none of what the step needs) is reported as
// "not offered" and the steps after it are skipped; once the scene has it, the step is required.
// Any console error fails the run.
import { chromium } from 'playwright-core';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const options = parseArguments(process.argv.slice(2));
const results = [];
let failed = false;

function parseArguments(words) {
  const o = { url: null, chromium: null, shots: null };
  for (let i = 0; i < words.length; i += 2) {
    const key = words[i].replace(/^--/, '');
    if (!(key in o) || words[i + 1] === undefined) throw new Error(`unknown or empty argument ${words[i]}`);
    o[key] = words[i + 1];
  }
  if (!o.url || !o.chromium) throw new Error('--url and --chromium are needed');
  return o;
}

function report(status, step, detail) {
  results.push({ status, step });
  console.log(`${status.padEnd(11)} ${step}${detail ? ': ' + detail : ''}`);
  if (status === 'FAIL') failed = true;
}

class NotOffered extends Error {}
class StepFailed extends Error {}

function check(condition, message) {
  if (!condition) throw new StepFailed(message);
}

// Classes that only the real game's scenes have; the placeholder menu has none of them.
const GAME_FLOW = ['StartControllerScript', 'SaveController', 'userdata', 'LevelData', 'MapScript'];
const GARAGE = ['SelectPanelScript', 'CharacterPanelUI', 'StorePanelScript'];
// The player's tank shell, and the impact it leaves where it lands.
const SHELLS = ['BulletForce', 'bulletData'];
const PROGRESS_KEYS = ['UserMoney', 'MapLevel', 'TankLevel', 'BombCount', 'AttackBonusLevel',
  'DefenseBonusLevel', 'SpeedBonusLevel', 'MoneyBonusLevel', 'lockMaps', 'Tank1Owned'];

const phone = { width: 844, height: 390 };
const browser = await chromium.launch({
  executablePath: options.chromium,
  headless: true,
  // The sandbox stays on for a normal user; chromium refuses to start as root with it.
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic'],
});
const context = await browser.newContext({
  viewport: phone, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
});
const page = await context.newPage();
const consoleErrors = [];
const gameWarnings = [];
page.on('console', (m) => {
  if (m.type() === 'error') {
    consoleErrors.push(m.text());
    console.log(`console error: ${m.text()}`);
  } else if (m.type() === 'warning') {
    gameWarnings.push(m.text());
  }
});
page.on('pageerror', (e) => {
  consoleErrors.push(String(e));
  console.log(`page error: ${e}`);
});
const touch = await context.newCDPSession(page);

const probe = (keys) => page.evaluate((k) => window.Module?.tbProbe?.(k) ?? null, keys ?? []);
const sleep = (ms) => page.waitForTimeout(ms);
// Lets the game run n frames (it steps on the page's animation frames), however slow they are.
const frames = (n) => page.evaluate((count) => new Promise((resolve) => {
  let seen = 0;
  const next = () => (++seen >= count ? resolve() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), n);

// Waits until test(probe) holds; the last probe, or null on time-out.
async function waitFor(test, ms, keys) {
  const end = Date.now() + ms;
  let p = null;
  while (Date.now() < end) {
    p = await probe(keys);
    if (p && test(p)) return p;
    await sleep(100);
  }
  return null;
}

const has = (object, classes) => object.components.some((c) => classes.includes(c));
const withClasses = (p, classes) => p.objects.filter((o) => has(o, classes));
const sceneHas = (p, classes) => p.classes.some((c) => classes.includes(c));
// The buttons a finger can press now: interactable and not covered by another panel.
const buttons = (p) => p.objects.filter((o) => o.button && o.button.interactable && o.button.reachable);
const labelOf = (p, o) => p.objects.find((c) => c.path.startsWith(o.path + '/') && c.text)?.text ?? o.text ?? '';

// Window pixels (the drawing buffer) to CSS pixels of the page.
async function pixelScale() {
  return page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width / c.getBoundingClientRect().width;
  });
}
async function centre(o) {
  const s = await pixelScale();
  const [x, y, w, h] = o.button.rect;
  return { x: (x + w / 2) / s, y: (y + h / 2) / s };
}

// Fingers on the touch screen. touchStart and touchMove name every finger that is down after
// the event (new ones go down); touchEnd names the fingers that are lifted.
async function fingers(type, points) {
  await touch.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
async function tap(o) {
  const at = { ...(await centre(o)), id: 1 };
  await fingers('touchStart', [at]);
  await frames(3);
  await fingers('touchEnd', [at]);
}

async function shoot(name) {
  const picture = await page.screenshot();
  if (options.shots) {
    mkdirSync(options.shots, { recursive: true });
    writeFileSync(join(options.shots, name + '.png'), picture);
  }
  return picture;
}

// How much a screenshot varies: the spread of its brightness and its number of colours.
async function pictureStats(png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let sum = 0, sum2 = 0, n = 0;
    const colours = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) {
      const l = 0.2126 * px[i] + 0.7152 * px[i + 1] + 0.0722 * px[i + 2];
      sum += l; sum2 += l * l; n++;
      colours.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
    }
    const mean = sum / n;
    return { spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)), colours: colours.size };
  }, png.toString('base64'));
}

async function step(name, body) {
  try {
    const detail = await body();
    report('PASS', name, detail);
    return true;
  } catch (e) {
    if (e instanceof NotOffered) report('NOT OFFERED', name, e.message);
    else report('FAIL', name, e instanceof StepFailed ? e.message : e.stack);
    return false;
  }
}
function skip(name, why) {
  report('SKIP', name, why);
}

let menu = null;
let level = null;
let savedBefore = null;
let firstVisit = null;  // the stored values as a new player's first visit starts

await step('the page loads the game and shows a frame', async () => {
  const started = Date.now();
  await page.goto(options.url);
  const p = await waitFor((q) => q.time > 0.5, 120000, PROGRESS_KEYS);
  check(p, 'the game did not start within two minutes');
  firstVisit = p.preferences;
  const cover = await page.evaluate(() => document.getElementById('cover').className);
  check(cover.includes('hidden'), `the loading cover is still up (${cover})`);
  return `running after ${((Date.now() - started) / 1000).toFixed(1)} s`;
});

const loaded = !failed;
if (loaded) {
  await step('the canvas fills the screen at the device pixel ratio and follows rotation', async () => {
    const size = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height];
    });
    const want = (v) => [v.width * 2, v.height * 2];
    let got = await size();
    check(got[0] === want(phone)[0] && got[1] === want(phone)[1], `canvas ${got} on a ${phone.width}x${phone.height} screen at ratio 2`);
    const portrait = { width: phone.height, height: phone.width };
    await page.setViewportSize(portrait);
    const turned = await page.waitForFunction(
      ([w, h]) => { const c = document.getElementById('canvas'); return c.width === w && c.height === h; },
      want(portrait), { timeout: 5000 }).then(() => true, () => false);
    got = await size();
    // Upright, the game asks to be turned and holds: the prompt is up and game time stands still.
    const prompted = (p) => p.objects.some((o) => o.path === '/TurnPrompt/Panel');
    await frames(3);
    const upright = await probe();
    await frames(10);
    const uprightLater = await probe();
    await page.setViewportSize(phone);
    check(turned, `after turning the phone the canvas is ${got}, not ${want(portrait)}`);
    await page.waitForFunction(([w, h]) => { const c = document.getElementById('canvas'); return c.width === w && c.height === h; },
      want(phone), { timeout: 5000 });
    await frames(3);
    const wide = await probe();
    await frames(10);
    const wideLater = await probe();
    check(prompted(upright) && uprightLater.time === upright.time,
      `upright: prompt ${prompted(upright)}, game time ${upright.time} then ${uprightLater.time}`);
    check(!prompted(wideLater) && wideLater.time > wide.time,
      `landscape again: prompt ${prompted(wideLater)}, game time ${wide.time} then ${wideLater.time}`);
    return `${want(phone)} landscape, ${want(portrait)} portrait with the turn prompt holding the game`;
  });

  await step('a rendered frame is not blank', async () => {
    const stats = await pictureStats(await shoot('1-menu'));
    check(stats.spread > 8 && stats.colours > 24,
      `the screen is nearly one colour (brightness spread ${stats.spread.toFixed(1)}, ${stats.colours} colours)`);
    return `brightness spread ${stats.spread.toFixed(1)}, ${stats.colours} colours`;
  });

  await step('two fingers press a menu button and it lets go with the last one', async () => {
    const p = await probe();
    const all = buttons(p);
    check(all.length > 0, 'the menu shows no button');
    menu = all.find((o) => /play|start/i.test(labelOf(p, o))) ?? all[0];
    const at = await centre(menu);
    const [, , w] = menu.button.rect;
    const off = w / (await pixelScale()) / 4;
    const isPressed = async () => (await probe()).objects.find((o) => o.path === menu.path)?.button?.pressed;
    const a = { x: at.x - off, y: at.y, id: 1 };
    const b = { x: at.x + off, y: at.y, id: 2 };
    await fingers('touchStart', [a]);
    await frames(3);
    check(await isPressed(), `a finger on "${labelOf(p, menu)}" at ${at.x.toFixed(0)},${at.y.toFixed(0)} does not press it`);
    await fingers('touchStart', [a, b]);
    await frames(2);
    await fingers('touchEnd', [a]);
    await frames(3);
    check(await isPressed(), 'the button let go while a second finger was still on it');
    // Slide off before lifting, so this press clicks nothing; the tap below is the real one.
    const away = { ...b, y: at.y + menu.button.rect[3] / (await pixelScale()) };
    await fingers('touchMove', [away]);
    await frames(2);
    await fingers('touchEnd', [away]);
    await frames(3);
    check(!(await isPressed()), 'the button stays pressed after the last finger left');
    return `"${labelOf(p, menu)}" at ${at.x.toFixed(0)},${at.y.toFixed(0)} CSS px`;
  });
}

const wired = loaded && sceneHas(await probe(), GAME_FLOW);
// The garage is up when a finger can reach its buttons (it may sit under the start menu).
const inGarage = (q) => {
  const roots = withClasses(q, GARAGE).map((o) => o.path + '/');
  return buttons(q).some((b) => roots.some((r) => b.path.startsWith(r))) &&
    !buttons(q).some((b) => b.path === menu.path);
};
// The level's buttons, found by the game methods they are wired to.
const wiredTo = (q, pattern) => buttons(q).filter((o) => pattern.test(`${o.button.onClick} ${o.button.onHold}`));
const fireButtons = (q) => wiredTo(q, /Fire/);
const driveButtons = (q) => wiredTo(q, /^\S* (Forward|Back|Left|Right)Void$/);
const inLevel = (q) => withClasses(q, ['TankScript']).length > 0 && fireButtons(q).length > 0;
let garage = false;
if (menu) {
  await step('the menu leads into the garage', async () => {
    const before = await probe();
    await tap(menu);
    const p = await waitFor((q) => inGarage(q) || inLevel(q), 20000);
    if (!p) {
      if (!wired) throw new NotOffered(`the main scene is the placeholder menu (none of ${GAME_FLOW.join(', ')}), and tapping "${labelOf(before, menu)}" opens no garage`);
      throw new StepFailed(`tapping "${labelOf(before, menu)}" opened neither the garage nor a level within 20 s`);
    }
    if (inLevel(p)) {
      level = p;
      await shoot('3-level');
      return 'the menu leads straight into a level';
    }
    garage = true;
    await shoot('2-garage');
    return `${withClasses(p, GARAGE).map((o) => o.path).join(', ')} within reach`;
  });
}

if (garage) {
  await step('the garage leads into a level', async () => {
    const p = await probe();
    const all = buttons(p);
    const text = (o) => labelOf(p, o).trim();
    // What a button says about itself: its label, its name and the method it calls.
    const words = (o) => `${text(o)} ${o.path.split('/').pop()} ${o.button.onClick}`;
    // The garage's own PLAY first; map choices and the like only when there is none.
    const go = all.find((o) => /^play$/i.test(text(o))) ?? all.find((o) => /play|start|setup/i.test(words(o))) ??
      all.find((o) => /level|battle/i.test(words(o)));
    check(go, `no button in the garage starts a level (buttons: ${all.map((o) => `${o.path} "${text(o)}" ${o.button.onClick}`).join('; ')})`);
    await tap(go);
    const q = await waitFor(inLevel, 30000);
    check(q, `tapping "${text(go)}" (${go.path}) brought no tank and fire button within 30 s`);
    level = q;
    await shoot('3-level');
    return `tank ${withClasses(q, ['TankScript']).map((o) => o.path).join(', ')}`;
  });
} else if (!level) {
  skip('the garage leads into a level', 'there is no garage to leave');
}

if (level) {
  await step('two fingers hold drive and fire: the tank moves and a shell flies', async () => {
    // The level may still be placing the tank: wait until it stands still before driving.
    const flat = (q) => withClasses(q, ['TankScript']).map((o) => `${o.path}@${o.position[0].toFixed(1)},${o.position[2].toFixed(1)}`).join(' ');
    let p = await probe();
    for (let i = 0; i < 30; i++) {
      await frames(3);
      const q = await probe();
      const still = flat(q) === flat(p);
      p = q;
      if (still) break;
    }
    // The one the player drives is among the active tanks; any of them driving counts.
    const tanks = withClasses(p, ['TankScript']);
    const drives = driveButtons(p);
    check(drives.length > 0, 'the level shows no drive button (none wired to ForwardVoid and the like)');
    const drive = drives.find((o) => /ForwardVoid/.test(o.button.onHold)) ?? drives[0];
    const fire = fireButtons(p)[0];
    const a = { ...(await centre(drive)), id: 1 };
    const b = { ...(await centre(fire)), id: 2 };
    const shellsBefore = withClasses(p, SHELLS).length;
    let moved = 0, shells = 0, held = true, fell = 0;
    const timeline = [];  // game time, drive held, fire pressed: told when the hold broke
    const watch = async (times) => {
      for (let i = 0; i < times; i++) {
        await sleep(100);
        const q = await probe();
        for (const tank of tanks) {
          const t = q.objects.find((o) => o.path === tank.path);
          // Along the ground only: a tank settling onto the terrain has not driven.
          if (t) moved = Math.max(moved, Math.hypot(t.position[0] - tank.position[0], t.position[2] - tank.position[2]));
          if (t) fell = Math.max(fell, tank.position[1] - t.position[1]);
        }
        shells = Math.max(shells, withClasses(q, SHELLS).length - shellsBefore);
        const holding = Boolean(q.objects.find((o) => o.path === drive.path)?.button?.holding);
        const firing = Boolean(q.objects.find((o) => o.path === fire.path)?.button?.pressed);
        timeline.push(`${q.time.toFixed(2)}:${holding ? 'D' : '-'}${firing ? 'F' : '-'}`);
        held = held && holding;
      }
    };
    // Shells fly fast and the software renderer's frames are long: count them on every frame.
    await page.evaluate((classes) => {
      window.tbShells = 0;
      const count = () => {
        const q = Module.tbProbe();
        if (q) window.tbShells = Math.max(window.tbShells, q.objects.filter((o) => o.components.some((c) => classes.includes(c))).length);
        if (window.tbShells !== null) requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
    }, SHELLS);
    await fingers('touchStart', [a]);
    await frames(2);
    await fingers('touchStart', [a, b]);
    await watch(15);
    await shoot('4-driving');
    // The fire button may fire on press (a hold) or on release (a click); the drive finger stays.
    await fingers('touchEnd', [b]);
    await watch(10);
    await fingers('touchEnd', [a]);
    shells = Math.max(shells, await page.evaluate(() => { const n = window.tbShells; window.tbShells = null; return n; }) - shellsBefore);
    check(fell < 20, `the tank fell ${fell.toFixed(0)} m: there is no ground under it (from ${tanks.map((t) => t.position.map((v) => v.toFixed(1)).join(',')).join('; ')})`);
    check(held, `the drive button ${drive.path} let go while its finger was down (${timeline.join(' ')})`);
    check(moved > 0.5, `the tank moved ${moved.toFixed(2)} m in 2.5 s of holding ${drive.path}`);
    check(shells > 0, `no shell (nor its impact) came from ${fire.path} (${fire.button.onClick || fire.button.onHold})`);
    return `moved ${moved.toFixed(1)} m, ${shells} shell(s) in the air`;
  });
} else {
  skip('two fingers hold drive and fire: the tank moves and a shell flies', 'there is no level to play');
}

if (loaded) {
  await step('the save reaches the browser storage when the page is hidden', async () => {
    const copied = await page.evaluate(() => new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), 10000);
      Module.onSavesPersisted = () => { clearTimeout(timer); resolve(true); };
      for (const [key, value] of [['visibilityState', 'hidden'], ['hidden', true]])
        Object.defineProperty(document, key, { value, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }));
    check(copied, 'the copy to the browser storage did not finish within 10 s');
    // What the game saved on going to the background.
    savedBefore = (await probe(PROGRESS_KEYS)).preferences;
    const size = await page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('/save');
      open.onerror = () => resolve(-1);
      open.onsuccess = () => {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/prefs.db');
        get.onsuccess = () => resolve(get.result?.contents?.length ?? 0);
        get.onerror = () => resolve(-1);
      };
    }));
    check(size > 0, `the browser storage holds no /save/prefs.db (${size})`);
    return `prefs.db, ${size} bytes`;
  });

  await step('after a reload the game resumes from the save', async () => {
    await page.reload();
    const p = await waitFor((q) => q.time > 0.3, 120000, PROGRESS_KEYS);
    check(p, 'the game did not start again after the reload');
    check(!gameWarnings.some((w) => /damaged|moved aside|could not/i.test(w)),
      `the store was not usable after the reload: ${gameWarnings.filter((w) => /damaged|moved aside|could not/i.test(w)).join(' | ')}`);
    const kept = Object.entries(savedBefore).filter(([, v]) => v !== null);
    if (kept.length === 0) {
      if (!wired) throw new NotOffered('the save file reached the storage, but the placeholder menu saves no progress to compare');
      throw new StepFailed(`the game had saved none of ${PROGRESS_KEYS.join(', ')} before the reload`);
    }
    const lost = kept.filter(([k, v]) => p.preferences[k] !== v);
    check(lost.length === 0, `after the reload ${lost.map(([k, v]) => `${k} is ${p.preferences[k]}, not ${v}`).join(', ')}`);
    // A first visit starts without these keys, so finding them now means the file was read.
    const news = kept.filter(([k]) => firstVisit[k] === null).map(([k]) => k);
    return `${kept.map(([k, v]) => `${k}=${v}`).join(', ')}` +
      (news.length ? ` (${news.length} of them absent on the first visit)` : ' (all of them already set on the first visit)');
  });

  // For the record, not a check: what one frame step costs in this browser.
  await sleep(5000);
  const p = await probe();
  if (p?.frameMs) console.log(`frame step in this browser: mean ${p.frameMs.mean.toFixed(2)} ms, median ${p.frameMs.median.toFixed(2)} ms, max ${p.frameMs.max.toFixed(2)} ms over the last ${p.frameMs.frames} frames`);
}

await step('without WebGL2 the page says so and loads nothing', async () => {
  const bare = await context.newPage();
  // A browser without WebGL2: the context is not to be had.
  await bare.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  const fetched = [];
  bare.on('request', (r) => fetched.push(r.url()));
  await bare.goto(options.url);
  await bare.waitForTimeout(1000);
  const shown = await bare.evaluate(() => ({
    failed: document.getElementById('cover').classList.contains('failed'),
    text: document.getElementById('message').textContent,
  }));
  await bare.close();
  check(shown.failed && /WebGL2/.test(shown.text), `the page shows "${shown.text}"`);
  const loaded = fetched.filter((u) => /towerbreaker\.(js|wasm|data)$/.test(u));
  check(loaded.length === 0, `it still fetched ${loaded.join(', ')}`);
  return shown.text;
});

await browser.close();
if (consoleErrors.length > 0) report('FAIL', 'no console errors', `${consoleErrors.length}: ${consoleErrors.slice(0, 5).join(' | ')}`);
else report('PASS', 'no console errors');

const count = (s) => results.filter((r) => r.status === s).length;
console.log(`browser: ${count('PASS')} passed, ${count('FAIL')} failed, ${count('NOT OFFERED') + count('SKIP')} skipped`);
process.exit(failed ? 1 : 0);

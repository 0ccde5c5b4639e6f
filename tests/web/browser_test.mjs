// Plays the browser build in headless chromium on a phone-sized touch screen, as a player would:
// load, look, tap through the menu, drive and fire with two fingers, leave and come back; and as
// a phone keeps it: installed, offline, rebuilt, opened twice, opened from another address.
//   node browser_test.mjs --url http://127.0.0.1:PORT/ --site BUILD_FOLDER --chromium /usr/bin/chromium [--shots DIR]
//     [--measure FILE]   also takes the browser's figures for scripts/bench (measure.mjs) into FILE
// The game is read through Module.tbProbe() (web/scene_probe.hpp): the active objects, their
// component classes and positions, and where its buttons are on the screen.
// A step the game cannot offer yet (its scene has none of what the step needs) is reported as
// "not offered" and the steps after it are skipped; once the scene has it, the step is required.
// Any console error fails the run.
import { chromium } from 'playwright-core';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { measureBrowser } from './measure.mjs';
import { buildOf, copySite, decodeQr, rebuildSite, serve, siteFiles } from './site.mjs';

const options = parseArguments(process.argv.slice(2));
const results = [];
let failed = false;

function parseArguments(words) {
  const o = { url: null, site: null, chromium: null, shots: null, measure: null };
  for (let i = 0; i < words.length; i += 2) {
    const key = words[i].replace(/^--/, '');
    if (!(key in o) || words[i + 1] === undefined) throw new Error(`unknown or empty argument ${words[i]}`);
    o[key] = words[i + 1];
  }
  if (!o.url || !o.site || !o.chromium) throw new Error('--url, --site and --chromium are needed');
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
const phoneContext = { viewport: phone, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const browser = await chromium.launch({
  executablePath: options.chromium,
  headless: true,
  // The sandbox stays on for a normal user; chromium refuses to start as root with it.
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic'],
});
const context = await browser.newContext(phoneContext);
const consoleErrors = [];
const gameWarnings = [];
// Every tab's console errors fail the run, but those of the steps that make the page fail on
// purpose.
function watchConsole(tab, { errorsExpected = false } = {}) {
  tab.on('console', (m) => {
    if (m.type() === 'error' && !errorsExpected) {
      consoleErrors.push(m.text());
      console.log(`console error: ${m.text()}`);
    } else if (m.type() === 'warning') {
      gameWarnings.push(m.text());
    }
  });
  tab.on('pageerror', (e) => {
    if (errorsExpected) return;
    consoleErrors.push(String(e));
    console.log(`page error: ${e}`);
  });
  return tab;
}
const page = watchConsole(await context.newPage());
// Each helper below works on the main page unless given another tab (`on`).
const touchSessions = new Map();
async function touchOf(on) {
  if (!touchSessions.has(on)) touchSessions.set(on, await on.context().newCDPSession(on));
  return touchSessions.get(on);
}

const probe = (keys, on = page) => on.evaluate((k) => window.Module?.tbProbe?.(k) ?? null, keys ?? []);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Lets the game run n frames (it steps on the page's animation frames), however slow they are.
const frames = (n, on = page) => on.evaluate((count) => new Promise((resolve) => {
  let seen = 0;
  const next = () => (++seen >= count ? resolve() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), n);

// Waits until test(probe) holds; the last probe, or null on time-out.
async function waitFor(test, ms, keys, on = page) {
  const end = Date.now() + ms;
  let p = null;
  while (Date.now() < end) {
    p = await probe(keys, on).catch(() => null);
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
async function pixelScale(on = page) {
  return on.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width / c.getBoundingClientRect().width;
  });
}
async function centre(o, on = page) {
  const s = await pixelScale(on);
  const [x, y, w, h] = o.button.rect;
  return { x: (x + w / 2) / s, y: (y + h / 2) / s };
}

// Fingers on the touch screen. touchStart and touchMove name every finger that is down after
// the event (new ones go down); touchEnd names the fingers that are lifted.
async function fingers(type, points, on = page) {
  await (await touchOf(on)).send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
async function tap(o, on = page) {
  const at = { ...(await centre(o, on)), id: 1 };
  await fingers('touchStart', [at], on);
  await frames(3, on);
  await fingers('touchEnd', [at], on);
}

async function shoot(name, on = page) {
  const picture = await on.screenshot();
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

// The page goes to the background as a phone's does: the game saves and the save is copied to
// the browser storage. Whether the copy finished within 10 s.
const hideAndCopy = (on = page) => on.evaluate(() => new Promise((resolve) => {
  const timer = setTimeout(() => resolve(false), 10000);
  Module.onSavesPersisted = () => { clearTimeout(timer); resolve(true); };
  for (const [key, value] of [['visibilityState', 'hidden'], ['hidden', true]])
    Object.defineProperty(document, key, { value, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}));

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

await step('the manifest parses and names existing icons at their sizes', async () => {
  const shown = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    if (!link) return { problem: 'the page links no manifest' };
    const response = await fetch(link.href);
    const text = await response.text();
    let manifest;
    try {
      manifest = JSON.parse(text);
    } catch (e) {
      return { problem: `${link.href} is no JSON: ${e}` };
    }
    const icons = [];
    for (const icon of manifest.icons ?? []) {
      const url = new URL(icon.src, link.href);
      const got = await fetch(url);
      const image = new Image();
      image.src = URL.createObjectURL(await got.blob());
      const drawn = await image.decode().then(() => `${image.naturalWidth}x${image.naturalHeight}`, () => 'no picture');
      icons.push({ ...icon, status: got.status, type: got.headers.get('Content-Type'), drawn });
    }
    return { manifest, icons, apple: document.querySelector('link[rel="apple-touch-icon"]')?.href };
  });
  check(!shown.problem, shown.problem);
  const m = shown.manifest;
  const wrong = Object.entries({ display: 'fullscreen', orientation: 'landscape' }).filter(([k, v]) => m[k] !== v);
  check(wrong.length === 0, `the manifest has ${wrong.map(([k, v]) => `${k} ${m[k]}, not ${v}`).join(', ')}`);
  const missing = ['name', 'short_name', 'start_url', 'theme_color', 'background_color'].filter((k) => !m[k]);
  check(missing.length === 0, `the manifest has no ${missing.join(', ')}`);
  const broken = shown.icons.filter((i) => i.status !== 200 || i.type !== 'image/png' || i.drawn !== i.sizes);
  check(broken.length === 0, `icons that are not what the manifest says: ${broken.map((i) => `${i.src} (HTTP ${i.status}, ${i.type}, ${i.drawn} for ${i.sizes})`).join('; ')}`);
  const sizes = new Set(shown.icons.map((i) => i.sizes));
  // What phones ask for: 192 and 512 pixels, one icon a launcher may cut to its shape.
  const asked = ['192x192', '512x512'].filter((z) => !sizes.has(z));
  check(asked.length === 0, `no icon of ${asked.join(', ')}`);
  check(shown.icons.some((i) => /maskable/.test(i.purpose ?? '')), 'no maskable icon');
  check(shown.apple && shown.icons.some((i) => shown.apple.endsWith(i.src)), `the apple-touch-icon ${shown.apple} is none of the manifest's`);
  return `"${m.name}", ${shown.icons.map((i) => `${i.src} ${i.sizes}${i.purpose === 'maskable' ? ' maskable' : ''}`).join(', ')}`;
});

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

  await step('on a screen of device pixel ratio 3 the game draws at 2 pixels per CSS pixel', async () => {
    const dense = await browser.newContext({ ...phoneContext, deviceScaleFactor: 3, serviceWorkers: 'block' });
    try {
      const tab = watchConsole(await dense.newPage());
      await tab.goto(options.url);
      check(await waitFor((q) => q.time > 0.3, 120000, [], tab), 'the game did not start');
      const got = await tab.evaluate(() => {
        const c = document.getElementById('canvas');
        return [c.width, c.height];
      });
      const want = [phone.width * 2, phone.height * 2];
      check(got[0] === want[0] && got[1] === want[1], `canvas ${got} on a ${phone.width}x${phone.height} screen at ratio 3, not ${want}`);
      return `${got} for ${phone.width * 3}x${phone.height * 3} device pixels`;
    } finally {
      await dense.close();
    }
  });

  await step('a rendered frame is not blank', async () => {
    const stats = await pictureStats(await shoot('1-menu'));
    check(stats.spread > 8 && stats.colours > 24,
      `the screen is nearly one colour (brightness spread ${stats.spread.toFixed(1)}, ${stats.colours} colours)`);
    return `brightness spread ${stats.spread.toFixed(1)}, ${stats.colours} colours`;
  });

  // Before the two-finger step: its first finger lifts over PLAY, which closes the start menu.
  await step('the start menu shows "Install" only while the browser offers installation', async () => {
    const installButton = (q) => buttons(q).find((o) => o.button.onClick === 'install');
    check(!installButton(await probe()), 'an Install button is shown though the browser offered nothing');
    // What a phone's browser does when it finds the page installable.
    await page.evaluate(() => {
      window.tbPrompts = 0;
      const offer = new Event('beforeinstallprompt', { cancelable: true });
      offer.prompt = () => { window.tbPrompts++; return Promise.resolve({ outcome: 'accepted' }); };
      window.dispatchEvent(offer);
    });
    const offered = await waitFor(installButton, 5000);
    check(offered, 'no Install button within 5 s of the browser\'s offer');
    const button = installButton(offered);
    const label = labelOf(offered, button);
    check(label === 'Install', `the button says "${label}"`);
    await shoot('1b-install');
    await tap(button);
    const gone = await waitFor((q) => !installButton(q), 5000);
    const prompts = await page.evaluate(() => window.tbPrompts);
    check(prompts === 1, `tapping Install showed the browser's prompt ${prompts} times`);
    check(gone, 'the Install button stays after its offer was used');
    const cssHeight = button.button.rect[3] / (await pixelScale());
    check(cssHeight >= 48, `the Install button is ${cssHeight.toFixed(0)} CSS px high, under a finger's 48`);
    return `"${label}" ${cssHeight.toFixed(0)} CSS px high, prompted once, then gone`;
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

// The drive buttons show beside the joystick once the settings ask for both; a tap on the
// settings' drive row steps joystick, buttons, both.
async function showBothDriveControls() {
  const find = async (end) => buttons(await probe()).find((o) => o.path.endsWith(end));
  const open = await find('/Garage/SettingsButton');
  check(open, 'the garage shows no Settings button');
  await tap(open);
  await frames(3);
  for (let i = 0; i < 2; i++) {
    const row = await find('/DriveControl/Value');
    check(row, 'the settings show no drive control row');
    await tap(row);
    await frames(3);
  }
  await tap(await find('/Settings/Panel/Card/DoneButton'));
  await frames(3);
}

if (garage) {
  await step('a purchase in the garage reaches the browser storage at once', async () => {
    const stored = () => page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('/save');
      open.onerror = () => resolve(null);
      open.onsuccess = () => {
        const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/prefs.db');
        get.onsuccess = () => { resolve(get.result ? Array.from(get.result.contents ?? []).join(',') : null); open.result.close(); };
        get.onerror = () => resolve(null);
      };
    }));
    const before = await probe(PROGRESS_KEYS);
    const storedBefore = await stored();
    await page.evaluate(() => { window.tbCopies = 0; Module.onSavesPersisted = () => { window.tbCopies++; }; });
    // The upgrade buttons of the garage's character panel, cheapest first as the store goes.
    const upgrades = buttons(before).filter((o) => /(Attack|Defen[cs]e|Speed|Money)/i.test(o.path));
    check(upgrades.length > 0, `the garage shows no upgrade button (buttons: ${buttons(before).map((o) => o.path).join(', ')})`);
    let after = null;
    for (const upgrade of upgrades) {
      await tap(upgrade);
      after = await waitFor((q) => q.preferences.UserMoney !== before.preferences.UserMoney, 3000, PROGRESS_KEYS);
      if (after) break;
    }
    check(after, `none of ${upgrades.map((o) => o.path).join(', ')} took the money ${before.preferences.UserMoney}`);
    const copied = await page.waitForFunction(() => window.tbCopies > 0, null, { timeout: 10000 }).then(() => true, () => false);
    check(copied, 'the save after the purchase was not copied to the browser storage within 10 s');
    const storedAfter = await stored();
    check(storedAfter && storedAfter !== storedBefore, 'the browser storage holds the same prefs.db as before the purchase');
    return `money ${before.preferences.UserMoney} -> ${after.preferences.UserMoney}, copied without leaving the page`;
  });

  await step('the garage leads into a level', async () => {
    await showBothDriveControls();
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
    check(await hideAndCopy(), 'the copy to the browser storage did not finish within 10 s');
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

// A second tab of the game: it waits with a message and loads nothing while the first plays,
// then starts by itself, with the first one's progress, once the first is closed. Once with
// Web Locks (a secure page), once with the plain-http page's way (no Web Locks).
const twoTabCases = [
  { name: 'with Web Locks', tabs: context, first: loaded ? page : null },
  { name: 'without Web Locks (a plain-http page)', withoutLocks: true },
];
for (const c of twoTabCases) {
  await step(`two tabs ${c.name}: the second waits, then starts with the first one's progress`, async () => {
    const tabs = c.tabs ?? await browser.newContext(phoneContext);
    const open = async () => {
      const tab = watchConsole(await tabs.newPage());
      if (c.withoutLocks) await tab.addInitScript(() => { delete Navigator.prototype.locks; });
      const scripts = [];
      tab.on('request', (r) => { if (/towerbreaker\.js/.test(r.url())) scripts.push(r.url()); });
      await tab.goto(options.url);
      return { tab, scripts };
    };
    try {
      const first = c.first ? { tab: c.first } : await open();
      check(await waitFor((q) => q.time > 0.3, 120000, [], first.tab), 'the first tab did not start the game');
      const second = await open();
      await second.tab.waitForTimeout(2000);
      const shown = await second.tab.evaluate(() => document.getElementById('message').textContent);
      check(/already open in another tab/.test(shown), `the second tab shows "${shown}"`);
      check(second.scripts.length === 0, `the second tab loaded the game (${second.scripts.join(', ')}) while the first plays`);
      // The first tab's progress as it last saved it.
      check(await hideAndCopy(first.tab), 'the first tab\'s save was not copied within 10 s');
      const last = (await probe(PROGRESS_KEYS, first.tab)).preferences;
      check(Object.values(last).some((v) => v !== null), 'the first tab saved no progress to compare');
      await first.tab.close({ runBeforeUnload: true });
      const started = await waitFor((q) => q.time > 0.3, 120000, PROGRESS_KEYS, second.tab);
      check(started, 'the second tab did not start the game after the first was closed');
      const lost = Object.entries(last).filter(([k, v]) => started.preferences[k] !== v);
      check(lost.length === 0, `the second tab started with ${lost.map(([k, v]) => `${k} ${started.preferences[k]}, not ${v}`).join(', ')}`);
      await second.tab.close();
      return `waited with "${shown.slice(0, 40)}…", then started with ${Object.entries(last).filter(([, v]) => v !== null).length} stored values kept`;
    } finally {
      if (!c.tabs) await tabs.close();
    }
  });
}

// A copy of the site on its own server (another origin, so its own offline copy), which the
// steps below take away and rebuild.
let copy = null;
let copyTab = null;
let copyContext = null;
try {
  const folder = copySite(options.site);
  copy = { folder, server: await serve(folder) };
} catch (e) {
  report('FAIL', 'a copy of the site is served', e.stack);
}
const serviceWorkerFiles = (tab) => tab.evaluate(async () => {
  const registration = await navigator.serviceWorker?.getRegistration();
  const name = `towerbreaker-${window.tbBuild}`;
  const names = await caches.keys();
  const kept = names.includes(name) ? (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)) : [];
  return { active: registration?.active?.state, names, kept };
});
const waitForCopy = async (tab, files, ms) => {
  const end = Date.now() + ms;
  let seen = null;
  while (Date.now() < end) {
    seen = await serviceWorkerFiles(tab);
    if (seen.active === 'activated' && files.every((f) => seen.kept.includes(f))) return seen;
    await sleep(200);
  }
  return seen;
};
const offline = async (on) => {
  await copyContext.setOffline(on);
  if (on) await copy.server.stop();
  else copy.server = await serve(copy.folder, [new URL(copy.server.url).port]);
};
if (copy) {
  await step('the service worker registers on localhost and keeps every file of the build', async () => {
    copyContext = await browser.newContext(phoneContext);
    copyTab = watchConsole(await copyContext.newPage());
    await copyTab.goto(copy.server.url);
    check(await waitFor((q) => q.time > 0.3, 120000, [], copyTab), 'the game did not start');
    const files = siteFiles(copy.folder);
    const seen = await waitForCopy(copyTab, files, 60000);
    const missing = files.filter((f) => !seen.kept.includes(f));
    check(seen.active === 'activated', `the service worker is ${seen.active ?? 'not there'}`);
    check(missing.length === 0, `the offline copy lacks ${missing.join(', ')} (caches: ${seen.names.join(', ')})`);
    return `build ${buildOf(copy.folder)}: ${files.length} files kept`;
  });

  await step('with the network cut and the server gone, a reload reaches the garage', async () => {
    await offline(true);
    await copyTab.reload();
    const p = await waitFor((q) => q.time > 0.3, 120000, [], copyTab);
    check(p, `the game did not start offline (the page shows "${await copyTab.evaluate(() => document.getElementById('message').textContent)}")`);
    const play = buttons(p).find((o) => /play|start/i.test(labelOf(p, o)));
    check(play, 'the start menu shows no PLAY offline');
    await tap(play, copyTab);
    const roots = (q) => withClasses(q, GARAGE).map((o) => o.path + '/');
    const garageUp = await waitFor((q) => buttons(q).some((b) => roots(q).some((r) => b.path.startsWith(r))) &&
      !buttons(q).some((b) => b.path === play.path), 20000, [], copyTab);
    await shoot('5-offline-garage', copyTab);
    check(garageUp, 'tapping PLAY offline opened no garage within 20 s');
    return `garage offline (${withClasses(garageUp, GARAGE).length} garage panels)`;
  });

  await step('after a rebuild the page runs the new build, and then offline too', async () => {
    const old = buildOf(copy.folder);
    const rebuilt = rebuildSite(copy.folder);
    check(rebuilt !== old, `the rebuild kept the build id ${old}`);
    await offline(false);
    await copyTab.reload({ timeout: 120000 });  // a loaded machine serves slowly
    check(await waitFor((q) => q.time > 0.3, 120000, [], copyTab), 'the rebuilt game did not start');
    const running = await copyTab.evaluate(() => window.tbBuild);
    check(running === rebuilt, `the page runs build ${running} after the rebuild to ${rebuilt} (old ${old})`);
    const seen = await waitForCopy(copyTab, siteFiles(copy.folder), 60000);
    check(seen.kept.length === siteFiles(copy.folder).length, `the new build's offline copy was not made (caches: ${seen.names.join(', ')})`);
    await offline(true);
    await copyTab.reload({ timeout: 120000 });  // a loaded machine serves slowly
    check(await waitFor((q) => q.time > 0.3, 120000, [], copyTab), 'the rebuilt game did not start offline');
    const offlineBuild = await copyTab.evaluate(() => window.tbBuild);
    check(offlineBuild === rebuilt, `offline the page runs build ${offlineBuild}, not the new ${rebuilt}`);
    await offline(false);
    return `build ${old} -> ${rebuilt}, online and offline`;
  });
  await copyContext?.close();
  await copy.server.stop();
  rmSync(copy.folder, { recursive: true, force: true });
}

await step('--host serves on another address and prints its URL and a QR code of it', async () => {
  // Every address of this machine: the URL printed is the one a phone on the network opens.
  const server = await serve(options.site, ['0', '--host', '0.0.0.0']);
  try {
    const printed = server.output();
    const url = new URL(server.url);
    check(!/^127\./.test(url.hostname), `the URL printed is ${server.url}, which no phone reaches`);
    check(new RegExp(`open ${server.url.replace(/[.]/g, '\\.')} or scan`).test(printed), `no line tells to open ${server.url}: ${printed}`);
    const answer = await fetch(server.url);
    check(answer.ok, `${server.url} answers HTTP ${answer.status}`);
    const decoded = decodeQr(printed);
    check(decoded === server.url, `the QR code reads "${decoded}", not ${server.url}`);
    // A mistyped address is refused with the reason, not served on something else.
    const refused = await serve(options.site, ['0', '--host', 'phone.local']).then((s) => s.stop().then(() => null), (e) => e);
    check(refused && refused.code === 1 && /--host takes an IP address/.test(refused.message), `--host phone.local: ${refused?.message ?? 'served'}`);
    return `${server.url}, QR code read back by zbarimg`;
  } finally {
    await server.stop();
  }
});

// Whatever stops the game from starting is said on the page, never a "Loading…" forever.
const failuresToStart = [
  { name: 'a malformed escape in the address', query: '?--seed=7&%E0%A4%A', says: /address is not valid: "%E0%A4%A"/, loadsGame: false },
  { name: 'an unknown flag', query: '?--no-such-flag', says: /--no-such-flag/, loadsGame: true },
  { name: 'the packed assets missing', query: '', block: /towerbreaker\.data/, says: /could not start|could not be loaded|towerbreaker\.data/, loadsGame: true },
];
for (const f of failuresToStart) {
  await step(`a failure to start shows the page's message: ${f.name}`, async () => {
    // No offline copy here, so a blocked file is really missing.
    const bare = await browser.newContext({ ...phoneContext, serviceWorkers: 'block' });
    try {
      const tab = watchConsole(await bare.newPage(), { errorsExpected: true });
      if (f.block) await tab.route(f.block, (r) => r.fulfill({ status: 404, body: 'gone' }));
      const scripts = [];
      tab.on('request', (r) => { if (/towerbreaker\.js/.test(r.url())) scripts.push(r.url()); });
      await tab.goto(options.url + f.query);
      const shown = await tab.waitForFunction(() => document.getElementById('cover').classList.contains('failed'), null, { timeout: 60000 })
        .then(() => tab.evaluate(() => document.getElementById('message').textContent), () => null);
      check(shown, `the page still shows "${await tab.evaluate(() => document.getElementById('message').textContent)}" after 60 s`);
      check(f.says.test(shown), `the page says "${shown}"`);
      check((scripts.length > 0) === f.loadsGame, `the game script was ${scripts.length ? '' : 'not '}loaded`);
      return shown;
    } finally {
      await bare.close();
    }
  });
}

await step('without WebGL2 the page says so and loads nothing', async () => {
  const bare = await context.newPage();
  // A browser without WebGL2: the context is not to be had, on the page nor in the worker the
  // page asks first (which answers as a worker of such a browser does).
  await bare.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
    window.Worker = class {
      constructor() { setTimeout(() => this.onmessage?.({ data: false }), 10); }
      terminate() {}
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

if (options.measure) {
  await step('the browser figures are measured', async () => {
    // The garage is up once a finger can reach one of its buttons.
    const garageUp = (q) => {
      const roots = withClasses(q, GARAGE).map((o) => o.path + '/');
      return buttons(q).some((b) => roots.some((r) => b.path.startsWith(r)));
    };
    const c = await measureBrowser({ browser, contextOptions: phoneContext, url: options.url, site: options.site,
      file: options.measure, game: {
        inGarage: garageUp, inLevel,
        startButton: (q) => buttons(q).find((o) => /play|start/i.test(labelOf(q, o))),
        reachable: (q, path) => buttons(q).some((b) => b.path === path),
      } });
    return `${c.download_mb.toFixed(2)} MB, first frame ${c.first_frame_s.toFixed(2)} s, garage ${c.garage_s.toFixed(2)} s, ` +
      `frame ${c.frame_mean_ms.toFixed(2)} ms (logic ${c.frame_logic_ms.toFixed(3)}, physics ${c.frame_physics_ms.toFixed(3)}, ` +
      `draw ${c.frame_draw_ms.toFixed(2)}), ${c.gl_calls.toFixed(0)} GL calls, low ${c.low_fps.toFixed(1)} / high ${c.high_fps.toFixed(1)} fps`;
  });
}

await browser.close();
if (consoleErrors.length > 0) report('FAIL', 'no console errors', `${consoleErrors.length}: ${consoleErrors.slice(0, 5).join(' | ')}`);
else report('PASS', 'no console errors');

const count = (s) => results.filter((r) => r.status === s).length;
console.log(`browser: ${count('PASS')} passed, ${count('FAIL')} failed, ${count('NOT OFFERED') + count('SKIP')} skipped`);
process.exit(failed ? 1 : 0);

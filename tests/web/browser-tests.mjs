#!/usr/bin/env node
// Plays the browser build in headless Chromium the way a player would: real touches on a phone
// screen, reloads, a lost connection. Each test gets a fresh browser context.
//
//   cp tests/web/package.json tests/web/package-lock.json build/web-test/ && npm ci --prefix build/web-test
//   node tests/web/browser-tests.mjs --web build/web --native build/release/qline [--out build/web-test]
//
// Chromium comes from $CHROMIUM or the PATH; the native program from --native or $QL_NATIVE.
// Prints "ok - name" or "not ok - name: reason" per test, a screenshot of each lands in --out;
// --only WORD runs the tests whose name or screenshot name has it.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '..', '..');

// ---- Options.
function options(argv) {
  const o = { web: null, native: process.env.QL_NATIVE || null, out: path.join(ROOT, 'build', 'web-test'), only: null };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i], v = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--web') o.web = path.resolve(v());
    else if (a === '--native') o.native = path.resolve(v());
    else if (a === '--out') o.out = path.resolve(v());
    else if (a === '--only') o.only = v();
    else throw new Error(`unknown argument ${a}`);
  }
  if (!o.web) throw new Error('--web DIR (the built page) is required');
  if (!fs.existsSync(path.join(o.web, 'index.html'))) throw new Error(`no index.html in ${o.web}`);
  return o;
}

// playwright-core lives in the out folder's node_modules (installed there from this folder's lock
// file), never in the source tree.
async function loadPlaywright(out) {
  for (const dir of [out, path.join(ROOT, 'build', 'web-test')]) {
    try {
      const where = createRequire(path.join(dir, 'package.json')).resolve('playwright-core');
      const m = await import(pathToFileURL(where).href);
      return m.chromium ? m : m.default;
    } catch {}
  }
  const m = await import('playwright-core');
  return m.chromium ? m : m.default;
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (or set CHROMIUM)');
}

// ---- The page's files, served from loopback with the types a browser insists on.
const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
};

function serve(root) {
  const served = [];  // every request's path, so a test can tell whether anything reached us
  const server = http.createServer((req, res) => {
    let p;
    try {
      p = decodeURIComponent(new URL(req.url, 'http://host').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    served.push(p);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(root, path.normalize(p));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
        return;
      }
      res.writeHead(200, { 'content-type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, served, base: `http://127.0.0.1:${server.address().port}/` }));
  });
}

// ---- Pictures: Chromium's screenshots are 8-bit RGB or RGBA PNGs without interlacing.
function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), kind = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0) throw new Error('unexpected PNG format');
    } else if (kind === 'IDAT') idat.push(data);
    else if (kind === 'IEND') break;
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      px[(y * width + x) * 4] = cur[x * bpp];
      px[(y * width + x) * 4 + 1] = cur[x * bpp + 1];
      px[(y * width + x) * 4 + 2] = cur[x * bpp + 2];
      px[(y * width + x) * 4 + 3] = bpp === 4 ? cur[x * bpp + 3] : 255;
    }
    [prev, cur] = [cur, prev];
  }
  return { width, height, px };
}

// Brightness spread and colour count over a rectangle (fractions of the picture).
function pictureStats(img, r = { x: 0, y: 0, w: 1, h: 1 }) {
  const x0 = Math.floor(r.x * img.width), x1 = Math.floor((r.x + r.w) * img.width);
  const y0 = Math.floor(r.y * img.height), y1 = Math.floor((r.y + r.h) * img.height);
  let n = 0, sum = 0, sq = 0;
  const colours = new Set();
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const i = (y * img.width + x) * 4, R = img.px[i], G = img.px[i + 1], B = img.px[i + 2];
      const l = 0.299 * R + 0.587 * G + 0.114 * B;
      sum += l;
      sq += l * l;
      ++n;
      colours.add(((R >> 3) << 10) | ((G >> 3) << 5) | (B >> 3));
    }
  }
  const mean = sum / n;
  return { stddev: Math.sqrt(Math.max(0, sq / n - mean * mean)), colours: colours.size };
}

// ---- One game in one browser context.
const CHROMIUM_ARGS = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
];
const PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const DESKTOP = { viewport: { width: 1280, height: 720 } };

class Game {
  constructor(env, context, page) {
    this.env = env;
    this.context = context;
    this.page = page;
    this.errors = [];
    this.logs = [];  // standard output lines, in order
    this.cdp = null;
    this.waitingFor = null;  // named in the message when the test runs out of time
    this.track(page);
  }

  static async open(env, device) {
    const context = await env.browser.newContext(device);
    const page = await context.newPage();
    return new Game(env, context, page);
  }

  track(page) {
    page.on('console', (m) => {
      if (m.type() === 'log') this.logs.push(m.text());
      if (m.type() !== 'error') return;
      const where = m.location()?.url || '';
      // A browser may ask for /favicon.ico on its own; the page names its icon itself.
      if (/\/favicon\.ico$/.test(where)) return;
      this.errors.push(`console error: ${m.text()}${where ? ` (${where})` : ''}`);
    });
    page.on('pageerror', (e) => this.errors.push(`page error: ${e.message || e}`));
  }

  async goto(query = '') {
    await this.page.goto(this.env.base + 'index.html' + query);
    await this.started();
  }

  async reload() {
    await this.page.reload();
    await this.started();
  }

  // The program has called main and answers questions; or the page has given up, and says why.
  async started() {
    await this.page.waitForFunction(() => (window.Module && Module.qlProbe && Module.qlProbe('state')) ||
                                          !document.getElementById('fatal').hidden, null,
                                    { timeout: 120_000, polling: 50 });
    const fatal = await this.page.evaluate(() => {
      const f = document.getElementById('fatal');
      return f.hidden ? null : f.innerText.replace(/\s+/g, ' ').trim();
    });
    if (fatal) throw new Error(`the page stopped: ${fatal}`);
  }

  probe(request) {
    return this.page.evaluate((r) => Module.qlProbe(r), request);
  }

  state() {
    return this.probe('state');
  }

  // Waits for fn() (run here, may be async) to return something truthy, and returns that.
  async until(what, fn, timeoutMs = 60_000) {
    const end = Date.now() + timeoutMs, outer = this.waitingFor;
    this.waitingFor = what;
    for (;;) {
      const got = await fn();
      if (got) {
        this.waitingFor = outer;
        return got;
      }
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }

  // Browser frames; the game steps once in each.
  frames(n) {
    return this.page.evaluate((k) => new Promise((done) => {
      const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : done());
      step(k);
    }), n);
  }

  // The canvas may not start at the page's corner (a notch's safe area): widget centres are
  // given in the canvas's CSS pixels.
  async canvasOrigin() {
    return this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
  }

  async widget(path) {
    const w = await this.probe('widget ' + path);
    if (!w || !w.found) return null;
    const o = await this.canvasOrigin();
    return { x: o.x + w.x, y: o.y + w.y, interactable: w.interactable };
  }

  async widgetShown(path) {
    const list = await this.probe('widgets');
    return Array.isArray(list) && list.includes(path);
  }

  async touch(type, points) {
    if (!this.cdp) this.cdp = await this.context.newCDPSession(this.page);
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 6, radiusY: 6, force: 1 })),
    });
  }

  // A finger's tap: down, held for a few frames as a thumb is, up.
  async tap(x, y) {
    await this.touch('touchStart', [{ x, y, id: 1 }]);
    await this.frames(3);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  async tapWidget(path, timeoutMs = 60_000) {
    const w = await this.until(`widget ${path}`, async () => {
      const w = await this.widget(path);
      return w && w.interactable ? w : null;
    }, timeoutMs);
    await this.tap(w.x, w.y);
  }

  async picture() {
    return decodePng(await this.page.screenshot());
  }

  async close(shotPath) {
    if (shotPath) {
      try {
        await this.page.screenshot({ path: shotPath, timeout: 10_000 });
      } catch {}
    }
    await this.context.close().catch(() => {});
  }

  checkErrors() {
    if (this.errors.length) throw new Error(this.errors.slice(0, 5).join('; '));
  }
}

// A full-screen ad takes every tap until its close control (top right) is tapped.
async function adCloseBox(game) {
  return game.widget('Ad/Close');
}

async function closeAdIfShown(game) {
  const box = await adCloseBox(game);
  if (!box) return false;
  await game.tap(box.x, box.y);
  await game.until('the ad to close', async () => !(await adCloseBox(game)));
  return true;
}

// Stands in for the browser hiding the page (the player switching apps): the page's own
// listener sees the same event a phone sends.
async function hidePage(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// A fingerprint of everything the page keeps in IndexedDB, to tell when a write has landed.
function storedFingerprint(page) {
  return page.evaluate(async () => {
    const req = (r) => new Promise((ok, no) => {
      r.onsuccess = () => ok(r.result);
      r.onerror = () => no(r.error);
    });
    const parts = [];
    for (const { name } of await indexedDB.databases()) {
      const db = await req(indexedDB.open(name));
      try {
        for (const store of db.objectStoreNames) {
          const t = db.transaction(store, 'readonly').objectStore(store);
          const [keys, values] = await Promise.all([req(t.getAllKeys()), req(t.getAll())]);
          keys.forEach((k, i) => {
            const v = values[i], bytes = v && v.contents ? new Uint8Array(v.contents) : null;
            let h = 0;
            if (bytes) for (const b of bytes) h = (h * 31 + b) >>> 0;
            parts.push(`${name}/${store}/${k}:${v && v.timestamp ? +v.timestamp : ''}:${bytes ? bytes.length : ''}:${h}`);
          });
        }
      } finally {
        db.close();
      }
    }
    return parts.sort().join('|');
  });
}

// The writes are coalesced to a few a second: quiet for longer than that gap means done.
async function settledFingerprint(game) {
  let a = await storedFingerprint(game.page);
  return game.until('IndexedDB to settle', async () => {
    await new Promise((r) => setTimeout(r, 400));
    const b = await storedFingerprint(game.page);
    if (a === b) return { fingerprint: b };
    a = b;
    return null;
  }).then((r) => r.fingerprint);
}

// Never rejects: it runs beside the page's run and is looked at only after that.
function runNative(binary, args, dataDir) {
  return new Promise((resolve) => {
    let out = '', err = '', child;
    try {
      child = spawn(binary, [...args, '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (e) {
      resolve({ code: null, out, err: String(e.message || e) });
      return;
    }
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (err += d));
    child.on('error', (e) => resolve({ code: null, out, err: err + String(e.message || e) }));
    child.on('close', (code) => resolve({ code, out, err }));
  });
}

const near = (a, b) => Math.hypot(a.x - b.x, a.z - b.z);
const angleDiff = (a, b) => ((((b - a) % 360) + 540) % 360) - 180;

// ---- The tests.
const tests = [];
// Each gets minutes where it needs seconds here: CI's machine may be a few times slower, and
// software WebGL slows with it.
const test = (name, shot, timeoutMs, fn) => tests.push({ name, shot, timeoutMs, fn });

test('the page loads without errors and draws the main menu on a desktop screen', 'menu', 180_000, async (env, use) => {
  const game = use(await Game.open(env, DESKTOP));
  await game.goto();
  // The menu is up once its Play button has been laid out in a drawn frame, and the loading
  // cover has faded away.
  await game.until('the menu', async () => (await game.widget('Canvas/MainPanel/Play')) &&
    game.page.evaluate(() => getComputedStyle(document.getElementById('loader')).visibility === 'hidden'));
  await game.frames(5);
  const s = await game.state();
  if (s.scene !== 'MM') throw new Error(`scene is ${s.scene}, not the main menu`);
  const shot = decodePng(await game.page.locator('#canvas').screenshot());
  if (shot.width < 1280 || shot.height < 720) throw new Error(`canvas is only ${shot.width}x${shot.height}`);
  const st = pictureStats(shot);
  if (st.stddev < 12 || st.colours < 100)
    throw new Error(`the canvas looks flat: brightness deviation ${st.stddev.toFixed(1)}, ${st.colours} colours`);
  const failed = await game.page.evaluate(() => !document.getElementById('fatal').hidden);
  if (failed) throw new Error('the page shows its failure message');
  game.checkErrors();
});

test('a finger takes a new player from the language panel through the briefing into play', 'first-play', 480_000, async (env, use) => {
  const game = use(await Game.open(env, PHONE));
  await game.goto();
  // Every frame's state, from the page's side, so the level's very first frame is seen.
  await game.page.evaluate(() => {
    const watch = () => {
      const s = Module.qlProbe('state');
      if (s && s.inLevel && !window.firstLevelFrame) window.firstLevelFrame = s;
      if (!window.firstLevelFrame) requestAnimationFrame(watch);
    };
    requestAnimationFrame(watch);
  });
  await game.tapWidget('Canvas/LanguagePanel/Lang_en');
  await game.tapWidget('Canvas/LanguagePanel/Ok');
  await game.until('the language panel to close', async () => !(await game.widget('Canvas/LanguagePanel/Ok')));
  await game.tapWidget('Canvas/MainPanel/Play');
  const first = await game.until('the level', () => game.page.evaluate(() => window.firstLevelFrame), 120_000);
  if (!first.touchControls) throw new Error('the touch controls were off in the level\'s first frame');
  if (first.level !== 0) throw new Error(`a new game started level ${first.level}, not 0`);

  // The briefing: an interstitial may cover the level's start; then each mission text has its
  // continue button, and the panel goes away after the last.
  await closeAdIfShown(game);
  let presses = 0;
  while (await game.widgetShown('HUD/Objective')) {
    if (presses >= 6) throw new Error('the briefing did not end after 6 presses of its continue button');
    const cont = await game.until('the briefing\'s continue button', async () => {
      const w = await game.widget('HUD/Objective/Continue');
      return (w && w.interactable && w) || !(await game.widgetShown('HUD/Objective'));
    }, 180_000);
    if (cont === true) break;
    await game.tap(cont.x, cont.y);
    ++presses;
    const gone = await game.until('the continue button to go', async () => !(await game.widget('HUD/Objective/Continue')),
                                  20_000).catch(() => false);
    if (!gone) await closeAdIfShown(game);  // an ad shown late takes every tap
  }
  if (presses === 0) throw new Error('the briefing was never shown');

  if (!(await game.widgetShown('HUD/PlayerUI/Controls/Pause'))) throw new Error('the HUD\'s controls are not shown');
  const a = await game.state();
  await game.until('game time to pass', async () => (await game.state()).time > a.time + 0.3);
  const b = await game.state();
  if (!b.inLevel || !b.touchControls || !(b.timeScale > 0) || b.scene === 'MM')
    throw new Error(`not playing: ${JSON.stringify(b)}`);
  game.checkErrors();
});

test('two thumbs at once walk forward with the stick and turn the view, and each lets go on its own', 'two-thumbs', 300_000, async (env, use) => {
  const game = use(await Game.open(env, PHONE));
  await game.goto('?level=1');
  const before = await game.until('the level to play', async () => {
    const s = await game.state();
    return s.inLevel && s.timeScale > 0 && s.camera && (await game.widgetShown('HUD/PlayerUI/Controls/Pause')) && s;
  }, 120_000);
  if (!before.touchControls) throw new Error('no touch controls before the first touch');
  // Wait for the player to settle on the ground before measuring.
  await game.until('the camera to settle', async () => {
    const s1 = await game.state();
    await game.frames(5);
    const s2 = await game.state();
    return near(s1.camera, s2.camera) < 0.01 && Math.abs(s1.camera.y - s2.camera.y) < 0.01;
  });
  const start = await game.state();

  const o = await game.canvasOrigin();
  const stick = { id: 1, x: o.x + o.w * 0.2, y: o.y + o.h * 0.62 };  // left thumb, low on the screen
  const look = { id: 2, x: o.x + o.w * 0.6, y: o.y + o.h * 0.42 };   // right thumb, clear of the buttons
  const t0 = start.time;
  // The stick goes up (forward) in the first quarter second and is held there, wobbling by a
  // pixel so that every move event carries it; the look thumb sweeps right all the while.
  const stickAt = (t, n) => ({ ...stick, y: stick.y - o.h * 0.2 * Math.min(1, (t - t0) * 4) + (n % 2) });
  const lookAt = (t) => ({ ...look, x: look.x + o.w * 0.06 * Math.min(3, t - t0) });
  // Chromium hands touch moves to the page once a frame, so each one is a step of the game.
  const hold = async (seconds, minMoves, fingers) => {
    const from = (await game.state()).time;
    let t = from, n = 0;
    while (t - from < seconds || n < minMoves) {
      await game.touch('touchMove', fingers(t, n));
      t = (await game.state()).time;
      if (++n > 2000) throw new Error('game time is not advancing');
    }
    return { moves: n, seconds: t - from };
  };

  await game.touch('touchStart', [stick]);
  await game.frames(2);
  await game.touch('touchStart', [stick, look]);
  const both = await hold(1.0, 8, (t, n) => [stickAt(t, n), lookAt(t)]);
  const mid = await game.state();
  // The left thumb lets go (Chromium lifts exactly the points a touchEnd lists); the right one
  // goes on turning the view by itself.
  await game.touch('touchEnd', [stickAt(mid.time, both.moves)]);
  await game.frames(4);  // the walk may ease out over a few frames
  const eased = await game.state();
  await hold(0.5, 5, (t) => [lookAt(t)]);
  const end = await game.state();
  await game.touch('touchEnd', []);

  const yaw = start.camera.yaw * Math.PI / 180;
  const forward = (mid.camera.x - start.camera.x) * Math.sin(yaw) + (mid.camera.z - start.camera.z) * Math.cos(yaw);
  const turned = angleDiff(start.camera.yaw, mid.camera.yaw);
  const report = `with both thumbs ${forward.toFixed(2)} m forward and ${turned.toFixed(1)} deg right ` +
                 `(${both.moves} moves over ${both.seconds.toFixed(2)} s of game time); with the right one alone ` +
                 `${near(eased.camera, end.camera).toFixed(2)} m and ${angleDiff(eased.camera.yaw, end.camera.yaw).toFixed(1)} deg`;
  if (!(forward > 1.0)) throw new Error(`the stick did not walk forward: ${report}`);
  if (!(turned > 10)) throw new Error(`dragging right did not turn right: ${report}`);
  if (!(near(eased.camera, end.camera) < 0.2)) throw new Error(`the walk went on after the stick's thumb let go: ${report}`);
  if (!(angleDiff(eased.camera.yaw, end.camera.yaw) > 5)) throw new Error(`the look thumb alone did not turn the view: ${report}`);
  game.checkErrors();
  return report;
});

test('the bot\'s run in the page gives the same result line as the native program', 'bot-run', 360_000, async (env, use) => {
  if (!env.native) throw new Error('no native program: pass --native PATH or set QL_NATIVE');
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'qline-native-'));
  const native = runNative(env.native, ['--headless', '--level', '4', '--bot', '--seed', '1'], dataDir);
  try {
    const game = use(await Game.open(env, DESKTOP));
    await game.page.goto(env.base + 'index.html?level=4&bot=1&seed=1');
    const line = await game.until('the RESULT line', async () => game.logs.find((l) => l.startsWith('RESULT ')),
                                  300_000);
    const ended = await game.until('the page to show the run is over', () => game.page.evaluate(() =>
      !document.getElementById('ended').hidden && { code: document.getElementById('endedCode').hidden ? 0 : document.getElementById('endedCode').textContent }));
    const n = await native;
    const nativeLine = n.out.split('\n').find((l) => l.startsWith('RESULT '));
    if (n.code !== 0 || !nativeLine) throw new Error(`the native run failed (exit ${n.code}): ${n.err.slice(-400)}`);
    if (line !== nativeLine) throw new Error(`the results differ:\n  page:   ${line}\n  native: ${nativeLine}`);
    if (!/ outcome=complete /.test(line)) throw new Error(`the bot did not complete the level: ${line}`);
    if (ended.code !== 0) throw new Error(`the page's run ended with: ${ended.code}`);
    game.checkErrors();
    return line;
  } finally {
    await native;
    fs.rmSync(dataDir, { recursive: true, force: true });
  }
});

test('saved progress survives reloads, also right after the page is hidden', 'saved-progress', 300_000, async (env, use) => {
  const LANGUAGE = 'l10n.language', SPANISH = 1, FRENCH = 2, RUSSIAN = 3;
  const game = use(await Game.open(env, PHONE));
  await game.goto();
  const pref = async (k) => (await game.probe('pref ' + k)).value;
  if ((await pref(LANGUAGE)) === SPANISH) throw new Error('a fresh start already has Spanish chosen');
  // What the start wrote must be done before the choice, so that a change is the choice's.
  const stored = await settledFingerprint(game);
  await game.tapWidget('Canvas/LanguagePanel/Lang_es');
  await game.tapWidget('Canvas/LanguagePanel/Ok');
  await game.until('the choice in the store', async () => (await pref(LANGUAGE)) === SPANISH);
  await game.until('the write to IndexedDB', async () => (await settledFingerprint(game)) !== stored);

  const drawnMenu = async () => {
    await game.until('the menu', () => game.widget('Canvas/MainPanel/Play'), 120_000);
    await game.frames(10);
  };
  await game.reload();
  await drawnMenu();
  if (await game.widget('Canvas/LanguagePanel/Ok')) throw new Error('the language panel came back after a reload');
  if ((await pref(LANGUAGE)) !== SPANISH) throw new Error(`after a reload the language is ${await pref(LANGUAGE)}, not Spanish`);

  // Two choices one frame apart: one thumb on Russian, the other on French, lifted one after the
  // other. The second lands inside the store's quarter-second write-coalescing gap, so only the
  // page-hidden path can carry it to storage before the page goes.
  await game.tapWidget('Canvas/MainPanel/Settings');
  const ru = await game.until('the settings panel', () => game.widget('Canvas/SettingsPanel/Language/Lang_ru'));
  const fr = await game.until('the settings panel', () => game.widget('Canvas/SettingsPanel/Language/Lang_fr'));
  const a = { id: 1, x: ru.x, y: ru.y }, b = { id: 2, x: fr.x, y: fr.y };
  await game.touch('touchStart', [a]);
  await game.touch('touchStart', [a, b]);
  await game.frames(3);
  await game.touch('touchEnd', [a]);  // the first thumb lifts (Chromium lifts just the points listed)
  await game.until('Russian in the store', async () => (await pref(LANGUAGE)) === RUSSIAN);
  await game.touch('touchEnd', []);
  await game.until('French in the store', async () => (await pref(LANGUAGE)) === FRENCH);
  await hidePage(game.page);
  await game.reload();
  await drawnMenu();
  if ((await pref(LANGUAGE)) !== FRENCH)
    throw new Error(`the choice made just before the page was hidden was lost: language is ${await pref(LANGUAGE)}`);
  game.checkErrors();
});

test('on a desktop the mouse takes the pointer in a level, and the browser\'s Esc (the lock let go) pauses it', 'pointer-lock', 240_000, async (env, use) => {
  const game = use(await Game.open(env, DESKTOP));
  await game.goto('?level=1');
  await game.until('the level to play', async () => {
    const s = await game.state();
    return s.inLevel && s.timeScale > 0 && (await game.widgetShown('HUD/PlayerUI/Controls/Pause'));
  }, 120_000);
  const o = await game.canvasOrigin();
  await game.page.mouse.click(o.x + o.w / 2, o.y + o.h / 2);
  await game.until('the pointer lock', () => game.page.evaluate(() => !!document.pointerLockElement));
  await game.frames(5);  // played a moment with the pointer held
  const playing = await game.state();
  if (playing.timeScale <= 0) throw new Error('the click paused the level');
  // Esc in a browser only ends the lock: the page never sees the key.
  await game.page.evaluate(() => document.exitPointerLock());
  // Its own pause panel, within a few frames (not a death's fail panel some time later).
  await game.until('the pause panel', async () => (await game.state()).timeScale === 0 &&
    (await game.widgetShown('HUD/Pause/Resume')), 10_000).catch(async (e) => {
    throw new Error(`${e.message}; the game: ${JSON.stringify(await game.state())}`);
  });
  if (await game.page.evaluate(() => !!document.pointerLockElement)) throw new Error('the pointer is still held');
  game.checkErrors();
});

test('a second visit starts offline from the service worker\'s copy', 'offline', 300_000, async (env, use) => {
  const game = use(await Game.open(env, DESKTOP));
  await game.goto();
  await game.until('the service worker to control the page and hold the build', () => game.page.evaluate(async () => {
    if (!navigator.serviceWorker.controller) return false;
    for (const k of await caches.keys()) if (await (await caches.open(k)).match('qline.wasm')) return true;
    return false;
  }), 120_000);
  await game.context.setOffline(true);
  const before = env.served.length;
  await game.reload();
  await game.until('the menu', () => game.widget('Canvas/MainPanel/Play'), 120_000);
  await game.frames(5);
  const s = await game.state();
  if (s.scene !== 'MM') throw new Error(`offline, the scene is ${s.scene}`);
  const st = pictureStats(await game.picture());
  if (st.stddev < 12 || st.colours < 100) throw new Error('offline, the menu was not drawn');
  const reached = env.served.slice(before);
  if (reached.length) throw new Error(`offline, requests still reached the server: ${reached.join(', ')}`);
  game.checkErrors();
});

// ---- Running them.
async function main() {
  const opt = options(process.argv.slice(2));
  fs.mkdirSync(opt.out, { recursive: true });
  const { chromium } = await loadPlaywright(opt.out);
  const { server, served, base } = await serve(opt.web);
  let browser = null, passed = 0, failed = 0;
  const t0 = Date.now();
  try {
    browser = await chromium.launch({ executablePath: findChromium(), args: CHROMIUM_ARGS });
    const env = { browser, base, served, native: opt.native };
    for (const [i, t] of tests.entries()) {
      if (opt.only && !t.name.includes(opt.only) && t.shot !== opt.only) continue;
      const games = [];
      const use = (g) => (games.push(g), g);
      const shot = path.join(opt.out, `${i + 1}-${t.shot}.png`);
      const started = Date.now();
      let timer;
      try {
        const run = t.fn(env, use);
        run.catch(() => {});  // after a timeout it fails again as its context closes
        const note = await Promise.race([
          run,
          new Promise((_, no) => {
            timer = setTimeout(() => {
              const waits = games.map((g) => g.waitingFor).filter(Boolean);
              no(new Error(`timed out after ${t.timeoutMs / 1000} s${waits.length ? ` waiting for ${waits.join(', ')}` : ''}`));
            }, t.timeoutMs);
          }),
        ]);
        ++passed;
        console.log(`ok - ${t.name} (${((Date.now() - started) / 1000).toFixed(1)} s)${note ? `: ${note}` : ''}`);
      } catch (e) {
        ++failed;
        console.log(`not ok - ${t.name}: ${String(e && e.message || e).replace(/\n/g, '\n    ')}`);
      } finally {
        clearTimeout(timer);
        for (const g of games) await g.close(shot);
      }
    }
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.close();
    server.closeAllConnections();
  }
  console.log(`${passed} passed, ${failed} failed (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  process.exitCode = failed || !passed ? 1 : 0;
}

main().catch((e) => {
  console.error(`browser-tests: ${e && e.stack || e}`);
  process.exitCode = 2;
});

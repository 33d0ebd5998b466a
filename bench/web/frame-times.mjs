// Frame times of the browser version in headless chromium: the main menu and a level with a crowd,
// at a phone's viewport and at 1280x720. A developer's measurement, not a test:
//   node bench/web/frame-times.mjs --web build/web [--seconds 10] [--level 27]
// needs playwright-core (./qline test installs it under build/web-test/node_modules).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const arg = (name, def) => {
  const i = process.argv.indexOf('--' + name);
  return i > 0 ? process.argv[i + 1] : def;
};
const root = path.resolve(arg('web', 'build/web'));
const seconds = Number(arg('seconds', '10'));
const level = arg('level', '27');
const require = createRequire(path.resolve('build/web-test/node_modules/x.js'));
const { chromium } = require('playwright-core');

const types = { '.wasm': 'application/wasm', '.js': 'text/javascript', '.html': 'text/html',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
const server = http.createServer((req, res) => {
  const p = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!p.startsWith(root) || !fs.existsSync(p) || fs.statSync(p).isDirectory()) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(p)] || 'application/octet-stream' });
  fs.createReadStream(p).pipe(res);
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--no-first-run'] });

const devices = {
  phone: { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true },
  desktop: { viewport: { width: 1280, height: 720 } },
};

async function measure(device, query, wantZombies) {
  const ctx = await browser.newContext(devices[device]);
  const page = await ctx.newPage();
  await page.goto(base + query);
  await page.waitForFunction(() => window.Module && Module.qlProbe && Module.qlProbe('state'), null, { timeout: 60000 });
  // A crowd of the wanted size, or the biggest the level gathers in two minutes.
  if (wantZombies)
    await page.waitForFunction(n => (Module.qlProbe('state').zombies || 0) >= n, wantZombies, { timeout: 120000, polling: 250 })
      .catch(() => {});
  else await page.waitForTimeout(2000);
  const result = await page.evaluate(async (s) => {
    const before = Module.qlProbe('perf');
    let frames = 0;
    const t0 = performance.now();
    await new Promise(done => {
      const tick = () => { frames++; if (performance.now() - t0 < s * 1000) requestAnimationFrame(tick); else done(); };
      requestAnimationFrame(tick);
    });
    const after = Module.qlProbe('perf');
    const st = Module.qlProbe('state');
    return { fps: frames / ((performance.now() - t0) / 1000), turnMs: after.meanMs, worstMs: after.worstMs,
             turns: after.turns - before.turns, zombies: st.zombies, scene: st.scene,
             canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height] };
  }, seconds);
  await ctx.close();
  return result;
}

for (const device of ['phone', 'desktop']) {
  const menu = await measure(device, '', 0);
  console.log(`${device} menu: ${JSON.stringify(menu)}`);
  const lvl = await measure(device, `?level=${level}&god=1`, 40);
  console.log(`${device} level ${level} with a crowd: ${JSON.stringify(lvl)}`);
}
await browser.close();
server.close();

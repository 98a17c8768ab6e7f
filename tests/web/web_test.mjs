// The browser build in Debian's headless Chromium, driven through the DevTools protocol:
//   node tests/web/web_test.mjs SITE_FOLDER SOURCE_ROOT [SHOTS_FOLDER]
// On a phone-sized page (390 x 844 at device scale 3, touch): the main menu shows; touch taps win
// the four-tile level of docs/small-level.json; turning the screen resizes the canvas; Escape and
// the browser's back button are the back key; the won level and the opened next one are in
// IndexedDB and still there after a reload, where the menu goes on at the next level; the next
// day's menu opens the daily gift; the service worker keeps the files; no console error. Prints
// the first frame's time and the frames' work (p50, p95), and saves screenshots of the menu, the
// level, the win, the purchase panel, the menu and the next level after the reload, and the gift.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [site, sourceRoot, shots = ''] = process.argv.slice(2);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
                '.json': 'application/json', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// The site, and the repository's docs/ under /docs/ for the level file.
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://page').pathname);
  const file = url.startsWith('/docs/') ? path.join(sourceRoot, url) : path.join(site, url.endsWith('/') ? url + 'index.html' : url);
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                           hasTouch: true, isMobile: true });
// Each animation frame in which the game drew anything (WebGL or a 2D canvas): a frame the game
// skips leaves the canvas as it was and draws nothing.
const countPresents = () => {
  const d = (window.tilelinkPresents = { frames: 0, drawn: 0, drew: false });
  const protos = [window.WebGLRenderingContext, window.WebGL2RenderingContext, window.CanvasRenderingContext2D];
  for (const proto of protos.filter(Boolean).map((c) => c.prototype)) {
    for (const name of ['drawElements', 'drawArrays', 'clear', 'putImageData', 'drawImage']) {
      const f = proto[name];
      if (typeof f === 'function') proto[name] = function (...a) { d.drew = true; return f.apply(this, a); };
    }
  }
  const tick = () => { d.frames++; if (d.drew) d.drawn++; d.drew = false; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
};
await context.addInitScript(countPresents);
const page = await context.newPage();
const errors = [];
const lines = [];
page.on('console', (m) => {
  if (m.type() === 'error') errors.push(m.text());
  lines.push(m.text());
});
page.on('pageerror', (e) => errors.push(String(e)));

let passed = 0;
let failed = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (ok) passed++; else failed++;
}
async function shot(name) {
  if (shots) await page.screenshot({ path: path.join(shots, name + '.png') });
}
async function framesAtLeast(n, timeout = 60000) {
  await page.waitForFunction((k) => window.Module && Module.tilelinkStats.frames >= k, n, { timeout });
}
async function dumps() {
  return lines.filter((l) => l.startsWith('{"t":')).map((l) => JSON.parse(l));
}
async function recordHas(key) {
  return page.evaluate((k) => FS.readdir('/data').filter((f) => f.startsWith('prefs.db')).some((f) => {
    const bytes = FS.readFile('/data/' + f);
    return new TextDecoder('latin1').decode(bytes).includes(k);
  }), key);
}
async function recordSaved() {
  await page.waitForFunction(() => {
    const s = Module.tilelinkStorage;
    return !s.running && s.done === s.requested;
  }, null, { timeout: 20000 });
}

// The main menu, seen by the game's own screen dump once it has settled.
await page.goto(`${origin}/?nosw&script=${encodeURIComponent('4.0 dump\n')}`);
await framesAtLeast(1);
const stats0 = await page.evaluate(() => ({ first: Module.tilelinkStats.firstFrameMs, w: Module.canvas.width,
                                            h: Module.canvas.height, marks: Module.tilelinkStats.marks }));
// Where the first frame's time goes, from the navigation's start: each file's download, and the
// page's steps (the runtime and the record ready, main, the first frame's start and end).
const loads = await page.evaluate(() => performance.getEntriesByType('resource').concat(
  performance.getEntriesByType('navigation')).map((e) => [e.name.replace(/^.*\//, '').replace(/\?.*$/, '') || 'page',
                                                         e.startTime, e.responseEnd]));
console.log('first frame timeline (ms from navigation): ' +
            loads.map(([n, a, b]) => `${n} ${a.toFixed(0)}-${b.toFixed(0)}`).join(', ') + '; ' +
            Object.entries(stats0.marks).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', '));
check(stats0.w === 1170 && stats0.h === 2532, `the canvas is the screen in device pixels (${stats0.w} x ${stats0.h})`);
const menuDeadline = Date.now() + 60000;
let menu = null;
while (!menu && Date.now() < menuDeadline) {
  menu = (await dumps()).find((d) => d.scene === 'MenuScene');
  if (!menu) await page.waitForTimeout(200);
}
check(menu && menu.widgets.some((w) => w.text === 'Play'), 'the main menu shows its Play button');
await shot('menu');
// The menu standing still: frames presented a second, over three seconds.
await page.waitForTimeout(2000);
const idle0 = await page.evaluate(() => ({ ...window.tilelinkPresents, t: performance.now() }));
await page.waitForTimeout(3000);
const idle1 = await page.evaluate(() => ({ ...window.tilelinkPresents, t: performance.now() }));
const idleRate = (idle1.drawn - idle0.drawn) / ((idle1.t - idle0.t) / 1000);
console.log(`idle main menu: ${idleRate.toFixed(1)} frames presented a second ` +
            `(${idle1.frames - idle0.frames} animation frames)`);

// The four-tile level won by touch taps: the points of the level's script, in the game's
// 1080 x 1920 picture, which fits the portrait screen's width and is centred in its height.
await page.goto(`${origin}/?nosw&level=1:2&seed=7&levelfile=/docs/small-level.json`);
await framesAtLeast(1);
const fit = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
const scale = Math.min(fit.w / 1080, fit.h / 1920);
const toScreen = (x, y) => [(fit.w - 1080 * scale) / 2 + x * scale, (fit.h - 1920 * scale) / 2 + y * scale];
const game = await page.evaluate(() => performance.now());
await page.waitForFunction((t) => performance.now() - t > 3500, game, { polling: 100 });
await shot('level');
const taps = fs.readFileSync(path.join(sourceRoot, 'docs/win-small-level.txt'), 'utf8').split('\n')
  .map((l) => l.trim().split(/\s+/)).filter((p) => p[1] === 'tap').map((p) => [Number(p[2]), Number(p[3])]);
for (const [x, y] of taps) {
  const [sx, sy] = toScreen(x, y);
  await page.touchscreen.tap(sx, sy);
  await page.waitForTimeout(350);
}
await page.waitForTimeout(4000);
await shot('win');
const work = await page.evaluate(() => Module.tilelinkStats.work.slice(10).sort((a, b) => a - b));
await recordSaved();
check(await recordHas('LevelState_003'), 'the win opened the next level in the record');

// Turning the phone: the canvas follows the screen in device pixels. Escape is the back key (the
// pause dialog opens, its native ad with it), and so is the browser's back button (it closes).
await page.setViewportSize({ width: 844, height: 390 });
await page.waitForTimeout(1000);
const turned = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
check(turned[0] === 2532 && turned[1] === 1170, `a turned screen resizes the canvas (${turned.join(' x ')})`);
await page.setViewportSize({ width: 390, height: 844 });
await page.goto(`${origin}/?nosw&level=1:1`);
await framesAtLeast(1);
await page.waitForTimeout(3500);
const before = lines.length;
await page.keyboard.press('Escape');
await page.waitForTimeout(1000);
check(lines.slice(before).some((l) => l.includes('on_ShowPauseDlgAd')), 'Escape in a level opens the pause dialog');
// The pause dialog over a stopped clock: frames presented a second, over three seconds.
await page.waitForTimeout(1500);
const still0 = await page.evaluate(() => ({ ...window.tilelinkPresents, t: performance.now() }));
await page.waitForTimeout(3000);
const still1 = await page.evaluate(() => ({ ...window.tilelinkPresents, t: performance.now() }));
console.log(`pause dialog: ${((still1.drawn - still0.drawn) / ((still1.t - still0.t) / 1000)).toFixed(1)} frames ` +
            `presented a second (${still1.frames - still0.frames} animation frames)`);
const paused = lines.length;
await page.goBack();
await page.waitForTimeout(1000);
check(lines.slice(paused).some((l) => l.includes('on_HideNativeAd')) && page.url().includes('level=1:1'),
      "the browser's back button closes the dialog and the page stays");

// The connection probe goes through the page's fetch: a purchase cancelled in the desktop
// plug-in's panel asks the probe's address whether the network is there. An answer (even one the
// page may not read) means "cancelled" (code 1); no answer means "no connection" (code 2).
async function cancelledPurchase(answer) {
  await page.unroute('https://www.example.com/**').catch(() => {});
  let asked = 0;
  await page.route('https://www.example.com/**', (route) => {
    asked++;
    return answer ? route.fulfill({ status: 200, body: 'ok' }) : route.abort('internetdisconnected');
  });
  const from = lines.length;
  await page.goto(`${origin}/?nosw&plugindemo=buy&script=${encodeURIComponent('4.0 dump\n')}`);
  let cancel = null;
  let panel = null;
  const until = Date.now() + 60000;
  while (!cancel && Date.now() < until) {
    const d = lines.slice(from).filter((l) => l.startsWith('{"t":')).map((l) => JSON.parse(l))[0];
    cancel = d && d.widgets.find((w) => w.text === 'Cancel');
    panel = d && d.widgets.find((w) => w.path === 'PluginOverlay/Purchase');
    if (!cancel) await page.waitForTimeout(200);
  }
  if (answer) await shot('purchase');
  if (!cancel || !panel) return { asked, code: 'no Cancel button' };
  // The plug-in's overlay covers the whole screen (its root's rect), not the game's letterboxed
  // picture: its buttons are placed within that.
  const [x, y] = [fit.w * (cancel.rect[0] + cancel.rect[2] / 2 - panel.rect[0]) / panel.rect[2],
                  fit.h * (cancel.rect[1] + cancel.rect[3] / 2 - panel.rect[1]) / panel.rect[3]];
  await page.touchscreen.tap(x, y);
  const said = () => lines.slice(from).find((l) => l.includes('purchase failed with code'));
  const end = Date.now() + 20000;
  while (!said() && Date.now() < end) await page.waitForTimeout(200);
  await page.unroute('https://www.example.com/**');
  return { asked, code: said() ? said().replace(/^.*code /, '') : 'none' };
}
for (const [answer, code, what] of [[true, '1', 'cancelled'], [false, '2', 'no connection']]) {
  const r = await cancelledPurchase(answer);
  check(r.asked >= 1 && r.code === code, `a cancelled purchase with the probe's address ${answer ? 'answering' : 'unreachable'} ` +
        `is "${what}" (code ${r.code}, ${r.asked} fetches)`);
}

// A page driven by the game's own script (taps in the canvas, as the dump places widgets):
// the screen dump of its last line.
async function scripted(script, extra = '') {
  const from = lines.length;
  await page.goto(`${origin}/?nosw${extra}&script=${encodeURIComponent(script)}`);
  const until = Date.now() + 60000;
  let d = null;
  while (!d && Date.now() < until) {
    d = lines.slice(from).filter((l) => l.startsWith('{"t":')).map((l) => JSON.parse(l)).pop();
    if (!d) await page.waitForTimeout(200);
  }
  return d;
}
const centre = (w) => `${(w.rect[0] + w.rect[2] / 2).toFixed(0)} ${(w.rect[1] + w.rect[3] / 2).toFixed(0)}`;

// IndexedDB keeps the record over a reload, and the screens show it: the menu goes on at level
// 3, and its button opens level 1-3.
await page.reload();
await framesAtLeast(1);
check(await recordHas('LevelState_002') && await recordHas('LevelState_003'), 'the record survives a reload');
const kept = await scripted('4.0 dump\n');
const next = kept && kept.widgets.find((w) => w.text === 'Level 3');
check(next, 'after the reload the menu goes on at "Level 3"');
await shot('reload-menu');
const third = next ? await scripted(`4.0 tap ${centre(next)}\n8.0 dump\n`) : null;
check(third && third.scene !== 'MenuScene', `its "Level 3" button opens the level (${third ? third.scene : 'no button'})`);
await shot('reload-level3');

// The daily gift opens by itself on the first menu of the next day: a page whose address has
// "nextday" reads the wall clock a day on (the game's clock, performance.now, is left alone).
await page.addInitScript(() => {
  if (!location.search.includes('nextday')) return;
  const now = Date.now.bind(Date);
  Date.now = () => now() + 24 * 3600 * 1000;
});
const gift = await scripted('5.0 dump\n', '&nextday');
check(gift && gift.dialog === 'DAILYBOUNDS', `the next day's menu opens the daily gift (${gift ? gift.dialog : 'no dump'})`);
await shot('gift');

const pct = (p) => (work.length ? work[Math.min(work.length - 1, Math.floor(work.length * p))].toFixed(1) : 'n/a');
console.log(`first frame ${stats0.marks.firstFrame.toFixed(0)} ms after the page started loading ` +
            `(${stats0.first.toFixed(0)} ms after its script); frame work p50 ${pct(0.5)} ms, ` +
            `p95 ${pct(0.95)} ms over ${work.length} frames (software WebGL)`);

// The service worker installs and keeps the game's files.
await page.goto(`${origin}/`);
const cached = await page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  const names = await caches.keys();
  const cache = await caches.open(names.find((n) => n.startsWith('tilelink-')));
  return (await cache.keys()).length;
});
check(cached >= 7, `the service worker keeps the game's files (${cached})`);

// A close in the middle of a campaign: the bot prints a won level once the game holds it as
// kept, and the page is killed at that very moment (the line's print holds the page's thread
// while the renderer is killed). Every level printed as won must be in the record that
// IndexedDB gives back: its stars, best score and the next level opened.
async function killedCampaign(wins) {
  const ctx = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                         hasTouch: true, isMobile: true });
  await ctx.addInitScript((n) => {
    const log = console.log.bind(console);
    let seen = 0;
    console.log = (...a) => {
      log(...a);
      const text = String(a[0]);
      if (text.startsWith('{"level"') && text.includes('"result":"win"') && ++seen >= n) {
        const until = performance.now() + 10000;
        while (performance.now() < until) { /* held until the renderer is killed */ }
      }
    };
  }, wins);
  const p = await ctx.newPage();
  const won = [];
  let reached;
  const enough = new Promise((resolve) => { reached = resolve; });
  p.on('console', (m) => {
    const text = m.text();
    if (m.type() === 'error') errors.push(text);
    if (!text.startsWith('{"level"')) return;
    const r = JSON.parse(text);
    if (r.result === 'win') won.push(r);
    if (won.length >= wins) reached();
  });
  p.on('pageerror', (e) => errors.push(String(e)));
  p.on('crash', () => {});
  await p.goto(`${origin}/?nosw&autoplay&campaign&seed=3`);
  await Promise.race([enough, new Promise((resolve) => setTimeout(resolve, 240000))]);
  const cdp = await browser.newBrowserCDPSession();
  // The held page's renderer is the one spending the processor's time.
  const cpu = async () => new Map((await cdp.send('SystemInfo.getProcessInfo')).processInfo
    .filter((q) => q.type === 'renderer').map((q) => [q.id, q.cpuTime]));
  const before = await cpu();
  await new Promise((resolve) => setTimeout(resolve, 500));
  const after = await cpu();
  const busiest = [...after].map(([id, t]) => [id, t - (before.get(id) || 0)]).sort((a, b) => b[1] - a[1])[0];
  if (busiest) process.kill(busiest[0], 'SIGKILL');
  await cdp.detach();
  // The record as IndexedDB kept it, read by a fresh page before the game changes it.
  const q = await ctx.newPage();
  await q.goto(`${origin}/?nosw`);
  await q.waitForFunction(() => window.Module && Module.tilelinkStats.frames >= 1, null, { timeout: 60000 });
  const files = await q.evaluate(() => FS.readdir('/data').filter((f) => /^prefs\.db(-wal)?$/.test(f))
    .map((f) => [f, Array.from(FS.readFile('/data/' + f))]));
  await ctx.close();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tilelink-record-'));
  for (const [name, bytes] of files) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes));
  const lost = execFileSync('python3', ['-c', `
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
def get(key):
    row = db.execute("select ival from prefs where key = ?", (key,)).fetchone()
    return None if row is None else row[0]
bad = []
for r in json.loads(sys.argv[2]):
    chapter, level = map(int, r["level"].split(":"))
    n = level + 120 * (chapter - 1)
    stars, best, opened = get("LevelState_%03d" % n), get("LevelBestScore_%03d" % n), get("LevelState_%03d" % (n + 1))
    if stars is None or stars < r["stars"] or best is None or best < r["score"] or opened is None or opened < 0:
        bad.append("%s(stars %s best %s next %s)" % (r["level"], stars, best, opened))
print(" ".join(bad))
`, path.join(dir, 'prefs.db'), JSON.stringify(won)], { encoding: 'utf8' }).trim();
  fs.rmSync(dir, { recursive: true, force: true });
  return { won, lost };
}
const campaignStart = Date.now();
const killed = await killedCampaign(2);
check(killed.won.length >= 2 && killed.lost === '',
      `a page killed as the bot reports its second won level keeps every reported level ` +
      `(${killed.won.map((r) => r.level).join(' ')}${killed.lost ? '; lost ' + killed.lost : ''}; ` +
      `${((Date.now() - campaignStart) / 1000).toFixed(0)} s)`);

// The unreachable probe's fetches are the browser's own errors of that case.
const unexpected = errors.filter((e) => !e.includes('net::ERR_INTERNET_DISCONNECTED'));
check(unexpected.length === 0, `no console error${unexpected.length ? ': ' + unexpected.join(' | ') : ''}`);
await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

#!/usr/bin/env node
// The page's benchmarks, in headless Chromium with SwiftShader (bench/web.sh builds what they
// need and runs this):
//   bytes        what the default questionnaire transfers: every file the page fetches until
//                its first frame, raw and as a server that compresses HTML, JavaScript and
//                WebAssembly with gzip sends it (.data packages go as they are)
//   first frame  navigation to the first frame that shows something, the page against the
//                floor (bench/web/floor.cpp) in the same run, alternately, each in a fresh
//                browser context (no cache); at 1280 x 704 and on a phone held upright
//                (390 x 844 at 3x, the portrait layout), the floor's canvas as large as the
//                page's there
//   turn         a phone held upright turned on its side and back: from the turn to the first
//                frame drawn in the canvas's new proportions, the page (which lays its screen
//                out again in the other layout) against the floor (bench.html?fit=1 around the
//                floor program: the page's script gives the canvas its new box and buffer and
//                clears one frame with the program's context) in the same run, each in a fresh
//                browser context
//   frame        the result screen's frame against a background-only frame (bench/web/frame.cpp)
//   memory       the peak resident memory of the page's renderer process from navigation
//                to a shown result, and the program's WebAssembly memory; the same of the
//                floor's page
//
//   web_bench.js --site DIR [--runs N] [--json FILE] [--only bytes,first,turn,frame,memory] [--verbose 1]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const support = require('../../tests/web/page_support');

const args = { runs: '7' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
const site = path.resolve(args.site);
const runs = Number(args.runs);

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Notes the time of the first animation frame after the first call that puts something on the
// canvas: a draw call, or for the floor a clear (the program clears before it has anything to
// show, so its clears do not count). And after a turn (window.cqTurnAspect and window.cqTurnAt
// set just before it), the time of the animation frame after the first such call into a canvas
// of the proportions wanted.
function hookFrames(countClear) {
  const mark = (canvas) => {
    if (window.cqDrawnAt === undefined) {
      window.cqDrawnAt = performance.now();
      requestAnimationFrame(() => { window.cqFirstFrame = performance.now(); });
    }
    if (window.cqTurnAt === undefined || window.cqTurnDrawnAt !== undefined) return;
    if (Math.abs(canvas.width / canvas.height - window.cqTurnAspect) > 0.02) return;
    window.cqTurnDrawnAt = performance.now();
    requestAnimationFrame(() => { window.cqTurned = performance.now(); });
  };
  const names = countClear ? ['clear', 'drawElements', 'drawArrays'] : ['drawElements', 'drawArrays'];
  for (const name of names) {
    const original = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function (...a) {
      mark(this.canvas);
      return original.apply(this, a);
    };
  }
}

const DESKTOP = { width: 1280, height: 704 };
// A turn is a new drawing buffer and a frame in it, as for the floor, and the screen laid out
// again in the other layout: the same allowance as the first frame's.
const TURN_BUDGET = 1.5;

// Turns a phone held upright on its side and back, after the first frame and a second of rest;
// the two turns' times in ms.
async function turns(browser, url, countClear) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const upright = support.PHONES.iphone;
  await page.setViewport(upright);
  await page.evaluateOnNewDocument(hookFrames, countClear);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.cqFirstFrame !== undefined, { timeout: 60000 });
  await support.sleep(1000);
  const times = [];
  for (const [viewport, aspect] of [[support.sideways(upright), 640 / 352], [upright, 360 / 720]]) {
    await page.evaluate((a) => {
      delete window.cqTurnDrawnAt;
      delete window.cqTurned;
      window.cqTurnAspect = a;
      window.cqTurnAt = performance.now();
    }, aspect);
    await page.setViewport(viewport);
    await page.waitForFunction(() => window.cqTurned !== undefined, { timeout: 60000 });
    times.push(await page.evaluate(() => window.cqTurned - window.cqTurnAt));
    await support.sleep(1000);
  }
  await context.close();
  return times;
}

async function firstFrame(browser, url, countClear, viewport = DESKTOP) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(hookFrames, countClear);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.cqFirstFrame !== undefined, { timeout: 60000 });
  const ms = await page.evaluate(() => window.cqFirstFrame);
  await context.close();
  return ms;
}

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

async function bytes(browser, url) {
  const page = await browser.newPage();
  const fetched = [];
  page.on('response', (r) => {
    const name = decodeURIComponent(new URL(r.url()).pathname).replace(/^\//, '') || 'index.html';
    if (r.status() === 200) fetched.push(name);
  });
  await page.setViewport({ width: 1280, height: 704 });
  await page.evaluateOnNewDocument(hookFrames, false);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.cqFirstFrame !== undefined, { timeout: 60000 });
  await page.close();
  const files = fetched.map((name) => {
    const file = path.join(site, name);
    const raw = fs.statSync(file).size;
    const compressed = /\.(html|js|wasm)$/.test(name) ? gzipSize(file) : raw;
    return { name, raw, sent: compressed };
  });
  return {
    files,
    raw: files.reduce((s, f) => s + f.raw, 0),
    sent: files.reduce((s, f) => s + f.sent, 0),
  };
}

async function frame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 704 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => Module.cqBenchResult !== undefined, { timeout: 600000 });
  const result = JSON.parse(await page.evaluate(() => Module.cqBenchResult));
  await page.close();
  return result;
}

// Resident memory of the renderer processes under the browser, in kB.
function rendererKb(browserPid) {
  let total = 0;
  const out = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,rss=,args='], { encoding: 'utf8' });
  for (const line of out.split('\n')) {
    const m = line.trim().match(/^(\d+)\s+(\d+)\s+(\d+)\s+(.*)$/);
    if (m && m[4].includes('--type=renderer') && m[4].includes('chromium')) total += Number(m[3]);
  }
  return total;
}

async function memory(browser, url, ready) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 704 });
  let peak = 0;
  const timer = setInterval(() => { peak = Math.max(peak, rendererKb(browser.process().pid)); }, 50);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(ready, { timeout: 60000 });
  await support.sleep(1000);
  clearInterval(timer);
  peak = Math.max(peak, rendererKb(browser.process().pid));
  const wasm = await page.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length : 0));
  await page.close();
  return { rendererPeakKb: peak, wasmMemoryBytes: wasm };
}

// Each measurement and the line that sums it up, printed as soon as it is taken.
const kB = (n) => (n / 1000).toFixed(0);
const against = (name, r, budget) =>
  `${name}: ${r.pageMs.toFixed(0)} ms, floor ${r.floorMs.toFixed(0)} ms, ${r.ratio.toFixed(2)}x — ` +
  `budget ${budget}x: ${r.ratio <= budget ? 'met' : 'NOT met'}`;

function pairs(page, floor) {
  return { pageMs: median(page), floorMs: median(floor), page, floor, ratio: median(page) / median(floor) };
}

(async () => {
  const server = await support.serve(site);
  const browser = await support.launch();
  const rows = Number(args.rows || 27);
  const zeros = new Array(rows).fill(0).join(',');
  // --only bytes,first,turn,frame,memory: some of them.
  const only = args.only ? new Set(args.only.split(',')) : null;
  const wanted = (name) => !only || only.has(name);
  try {
    const result = {};
    if (wanted('bytes')) {
      const b = result.bytes = await bytes(browser, server.url);
      console.log(`transferred: ${kB(b.sent)} kB (raw ${kB(b.raw)} kB) — budget 1000 kB: ` +
                  `${b.sent <= 1e6 ? 'met' : 'NOT met'}`);
    }
    if (wanted('first')) {
      const screens = {
        desktop: { viewport: DESKTOP, canvas: '', key: 'firstFrame', name: 'first frame' },
        // The portrait canvas fills the phone's width: 390 x 780 CSS pixels.
        phone: { viewport: support.PHONES.iphone, canvas: '&width=390&height=780',
                 key: 'firstFramePhone', name: 'first frame on a phone held upright' },
      };
      for (const screen of Object.values(screens)) {
        const page = [], floor = [];
        for (let i = 0; i < runs; ++i) {
          page.push(await firstFrame(browser, server.url, false, screen.viewport));
          floor.push(await firstFrame(browser, `${server.url}bench.html?program=web-floor${screen.canvas}`,
                                      true, screen.viewport));
        }
        result[screen.key] = pairs(page, floor);
        console.log(against(screen.name, result[screen.key], 1.5));
      }
    }
    if (wanted('turn')) {
      const page = [], floor = [];
      for (let i = 0; i < runs; ++i) {
        page.push(...await turns(browser, server.url, false));
        floor.push(...await turns(browser, `${server.url}bench.html?program=web-floor&fit=1`, true));
      }
      result.turnPhone = pairs(page, floor);
      console.log(against('turning a phone (to the first frame in the new layout)', result.turnPhone,
                          TURN_BUDGET));
    }
    if (wanted('frame')) {
      const fr = result.frame = await frame(browser, `${server.url}bench.html?program=web-frame&set=varden#${zeros}`);
      fr.ratio = fr.frame_ms / fr.background_ms;
      console.log(`result frame: ${fr.frame_ms.toFixed(2)} ms, background ${fr.background_ms.toFixed(2)} ms, ` +
                  `${fr.ratio.toFixed(2)}x — budget 3x: ${fr.ratio <= 3 ? 'met' : 'NOT met'}`);
    }
    if (wanted('memory')) {
      result.memory = await memory(browser, `${server.url}#${zeros}`, () => document.title !== 'creaquiz');
      result.floorMemory = await memory(browser, `${server.url}bench.html?program=web-floor`,
                                        () => Module.calledRun === true);
      console.log(`memory: renderer peak ${(result.memory.rendererPeakKb / 1024).toFixed(0)} MB, ` +
                  `wasm ${(result.memory.wasmMemoryBytes / 1048576).toFixed(0)} MB; floor ` +
                  `${(result.floorMemory.rendererPeakKb / 1024).toFixed(0)} MB, ` +
                  `wasm ${(result.floorMemory.wasmMemoryBytes / 1048576).toFixed(0)} MB`);
    }
    const text = JSON.stringify(result, null, 2);
    if (args.json) fs.writeFileSync(args.json, text + '\n');
    if (args.verbose) console.log(text);
  } finally {
    await browser.close();
    server.close();
  }
})();

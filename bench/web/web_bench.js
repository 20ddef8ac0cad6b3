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
//   network      a phone on a slow mobile network: Chromium's "Slow 4G" (1.44 Mbit/s down,
//                562.5 ms latency) and a processor 4x slower, 390 x 844 at 3x, the site
//                served with its Brotli and gzip twins as a static host serves them, each
//                visit in a fresh browser context: the bytes on the wire to the first frame
//                and in all; the first contentful paint against a page of the same first
//                screen without scripts (floor-text.html, written into the site from its
//                index.html), alternately; the first frame; and a second visit once the
//                service worker keeps the files
//
//   web_bench.js --site DIR [--runs N] [--json FILE]
//                [--only bytes,first,turn,frame,memory,network] [--verbose 1]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const support = require('../../tests/web/page_support');
const { PredefinedNetworkConditions } = require(require.resolve('puppeteer-core',
                                                                { paths: [path.join(__dirname, '../../tests/web')] }));

const args = { runs: '7' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].slice(2)] = process.argv[i + 1];
const site = path.resolve(args.site);
const runs = Number(args.runs);
// The phone on a slow network takes a minute a run: five unless --runs says otherwise.
const networkRuns = process.argv.includes('--runs') ? runs : 5;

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

// The phone on a slow mobile network. Chromium's own conditions: the latency is added to each
// request, the bandwidth shared by the tab's requests.
const SLOW_4G = PredefinedNetworkConditions['Slow 4G'];
const CPU_SLOWDOWN = 4;
// The first frame within 2.5 s; a second visit, with the program's files kept by the service
// worker, within 1 s.
const NET_FIRST_FRAME_MS = 2500;
const NET_WARM_MS = 1000;
// The first readable text within 1.5 times that of the same first screen without scripts.
const NET_TEXT_BUDGET = 1.5;
// What the network brings within the first frame's budget once the page and then its files
// have been asked for (two requests' latency): the bytes the critical path may have.
const NET_CRITICAL_BYTES = Math.floor((NET_FIRST_FRAME_MS - 2 * SLOW_4G.latency) / 1000 * SLOW_4G.download);
// Everything a first visit fetches, the pictures with it: the budget of the bytes above.
const NET_ALL_BYTES = 1e6;

// The floor of the first readable text: the site's own index.html without its scripts and the
// canvas, the first screen's HTML and styles as they are, with Brotli and gzip twins as the
// page has.
function writeTextFloor() {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8')
    .replace(/<script\b[^>]*>[\s\S]*?<\/script>/gi, '')
    .replace(/<canvas\b[^>]*>[\s\S]*?<\/canvas>/gi, '');
  if (/<script|<canvas/i.test(html)) throw new Error('floor-text.html still has a script or the canvas');
  const file = path.join(site, 'floor-text.html');
  fs.writeFileSync(file, html);
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(html, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }));
  fs.writeFileSync(file + '.gz', zlib.gzipSync(html, { level: 9 }));
}

// Service workers fetch on their own, outside the tab's emulated network: every one that starts
// is held until it has the same conditions, and the bytes it fetches are counted.
async function throttleServiceWorkers(browser) {
  const session = await browser.target().createCDPSession();
  const counted = { files: [] };
  session.on('Target.attachedToTarget', async ({ sessionId, targetInfo, waitingForDebugger }) => {
    const worker = session.connection().session(sessionId);
    if (!worker) return;
    try {
      if (targetInfo.type === 'service_worker') {
        const urls = {};
        worker.on('Network.requestWillBeSent', (e) => { urls[e.requestId] = e.request.url; });
        worker.on('Network.loadingFinished', (e) => {
          counted.files.push({ name: fileName(urls[e.requestId] || ''), bytes: e.encodedDataLength });
        });
        await worker.send('Network.enable');
        await worker.send('Network.emulateNetworkConditions', {
          offline: false, latency: SLOW_4G.latency, downloadThroughput: SLOW_4G.download,
          uploadThroughput: SLOW_4G.upload });
      }
      if (waitingForDebugger) await worker.send('Runtime.runIfWaitingForDebugger');
    } catch (e) {
      // The worker may be gone already.
    }
  });
  await session.send('Target.setAutoAttach', {
    autoAttach: true, waitForDebuggerOnStart: true, flatten: true,
    filter: [{ type: 'service_worker', exclude: false }, { exclude: true }] });
  return { counted, stop: () => session.detach() };
}

const fileName = (url) => {
  if (!url) return '?';
  const u = new URL(url);
  return decodeURIComponent(u.pathname).replace(/^\//, '') || 'index.html';
};

// A tab of the context on the phone, on the slow network, with its responses noted: each
// file's bytes on the wire, its coding and when it had come (ms since the epoch).
async function phoneTab(context) {
  const page = await context.newPage();
  await page.setViewport(support.PHONES.iphone);
  await page.emulateCPUThrottling(CPU_SLOWDOWN);
  await page.emulateNetworkConditions(SLOW_4G);
  const cdp = await page.createCDPSession();
  const requests = {};
  const files = [];
  cdp.on('Network.requestWillBeSent', (e) => {
    requests[e.requestId] = { url: e.request.url, wallOffset: e.wallTime - e.timestamp };
  });
  cdp.on('Network.responseReceived', (e) => {
    const r = requests[e.requestId];
    if (!r) return;
    const headers = Object.fromEntries(Object.entries(e.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
    r.coding = headers['content-encoding'] || '';
    r.status = e.response.status;
    r.fromServiceWorker = e.response.fromServiceWorker;
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests[e.requestId];
    if (!r || r.url.startsWith('data:')) return;
    files.push({ name: fileName(r.url), bytes: e.encodedDataLength, coding: r.coding, status: r.status,
                 fromServiceWorker: !!r.fromServiceWorker, doneAt: (e.timestamp + r.wallOffset) * 1000 });
  });
  await cdp.send('Network.enable');
  return { page, files };
}

// When the page's WebAssembly is compiled and instantiated (from the call to its end) and when
// the runtime is ready (the packages in its file system, just before the program's main), from
// navigation start: what lies between the files' arrival and the first frame.
function hookPhases() {
  window.cqPhases = {};
  const instantiate = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = function (...a) {
    window.cqPhases.compileFrom = window.cqPhases.compileFrom ?? performance.now();
    return instantiate.apply(this, a).then((r) => {
      window.cqPhases.compiled = performance.now();
      return r;
    });
  };
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      const ready = m && m.onRuntimeInitialized;
      if (typeof ready !== 'function' || ready.cqHooked) return;
      m.onRuntimeInitialized = function (...a) {
        window.cqPhases.runtime = performance.now();
        return ready.apply(this, a);
      };
      m.onRuntimeInitialized.cqHooked = true;
    },
  });
}

const paintOf = (page) => page.waitForFunction(() => {
  const e = performance.getEntriesByName('first-contentful-paint')[0];
  return e && e.startTime;
}, { timeout: 120000, polling: 100 }).then((h) => h.jsonValue());

// The floor's first contentful paint, in a fresh context.
async function textFloor(browser, url) {
  const context = await browser.createBrowserContext();
  const { page } = await phoneTab(context);
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  const ms = await paintOf(page);
  await context.close();
  return ms;
}

// A first visit in a fresh context: its first contentful paint, its first frame, the bytes to
// it and in all; then, once the service worker keeps the files, a second visit's first frame.
async function phoneVisits(browser, url) {
  const context = await browser.createBrowserContext();
  const first = await phoneTab(context);
  await first.page.evaluateOnNewDocument(hookFrames, false);
  await first.page.evaluateOnNewDocument(hookPhases);
  await first.page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await first.page.waitForFunction(() => window.cqFirstFrame !== undefined, { timeout: 120000 });
  const fcp = await paintOf(first.page);
  const { frame, origin, set, phases } = await first.page.evaluate(() => ({
    frame: window.cqFirstFrame, origin: performance.timeOrigin, set: cqSet,
    phases: { ...window.cqPhases, drawn: window.cqDrawnAt } }));
  const pictures = `pics-${set}.data`;
  await support.eventually(() => {
    if (!first.files.some((f) => f.name === pictures)) throw new Error(`${pictures} has not come`);
  }, 120000);
  const files = first.files.map((f) => ({ ...f, doneMs: f.doneAt - origin, critical: f.doneAt - origin <= frame }));
  const critical = files.filter((f) => f.critical);
  const wanted = ['creaquiz.js', 'creaquiz.wasm', 'common.data', `set-${set}.data`];
  for (const name of wanted) {
    const f = critical.find((g) => g.name === name);
    if (!f) throw new Error(`${name} did not come before the first frame`);
    if (f.coding !== 'br') throw new Error(`${name} came with coding "${f.coding}", not Brotli`);
  }
  // The service worker keeps the page, the program, the packages and the pictures.
  await first.page.waitForFunction(async (files) => {
    if (!navigator.serviceWorker.controller) return false;
    await navigator.serviceWorker.ready;
    const cache = await caches.open('creaquiz-' + cqBuild);
    const kept = (await cache.keys()).map((r) => new URL(r.url));
    return files.every((f) => kept.some((u) => u.pathname.endsWith('/' + f) && u.search === '?v=' + cqBuild)) &&
      kept.some((u) => u.pathname.endsWith('/') && u.search === '');
  }, { timeout: 120000, polling: 250 }, [...wanted, pictures]);
  // The first visit's tab goes, as a visitor leaves and comes back: the second visit has the
  // renderer to itself (the tabs of one site share it, and each tab's slowdown would apply).
  await first.page.close();
  const second = await phoneTab(context);
  await second.page.evaluateOnNewDocument(hookFrames, false);
  await second.page.evaluateOnNewDocument(hookPhases);
  await second.page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await second.page.waitForFunction(() => window.cqFirstFrame !== undefined, { timeout: 120000 });
  const warm = await second.page.evaluate(() => ({
    frame: window.cqFirstFrame, phases: { ...window.cqPhases, drawn: window.cqDrawnAt },
    document: performance.getEntriesByType('navigation')[0].responseEnd,
    controlled: !!navigator.serviceWorker.controller }));
  if (!warm.controlled) throw new Error('the second visit has no service worker');
  const warmOrigin = await second.page.evaluate(() => performance.timeOrigin);
  const warmFiles = second.files.map((f) => ({ ...f, doneMs: f.doneAt - warmOrigin }));
  await context.close();
  const sum = (list) => list.reduce((s, f) => s + f.bytes, 0);
  return {
    fcpMs: fcp, firstFrameMs: frame, criticalBytes: sum(critical), allBytes: sum(files),
    criticalInMs: Math.max(...critical.filter((f) => wanted.includes(f.name)).map((f) => f.doneMs)),
    warmFirstFrameMs: warm.frame, warmDocumentMs: warm.document, files, warmFiles,
    phases, warmPhases: warm.phases,
  };
}

async function network(browser) {
  writeTextFloor();
  const server = await support.serve(site, { precompressed: true });
  const workers = await throttleServiceWorkers(browser);
  const visits = [], floor = [];
  try {
    // The browser's first page starts its GPU process and reads the fonts, which no visitor's
    // browser does for this page: one visit of each, not measured, goes first.
    for (const url of [server.url, `${server.url}floor-text.html`]) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(support.PHONES.iphone);
      await page.goto(url, { waitUntil: 'load', timeout: 120000 });
      await paintOf(page);
      await context.close();
    }
    for (let i = 0; i < networkRuns; ++i) {
      const before = workers.counted.files.length;
      const v = await phoneVisits(browser, server.url);
      v.workerFiles = workers.counted.files.slice(before);
      v.workerBytes = v.workerFiles.reduce((sum, f) => sum + f.bytes, 0);
      visits.push(v);
      floor.push(await textFloor(browser, `${server.url}floor-text.html`));
      if (args.verbose) {
        console.log(`  run ${i + 1}: paint ${v.fcpMs.toFixed(0)} ms (floor ${floor[i].toFixed(0)} ms), ` +
                    `files in ${v.criticalInMs.toFixed(0)} ms, first frame ${v.firstFrameMs.toFixed(0)} ms, ` +
                    `warm ${v.warmFirstFrameMs.toFixed(0)} ms (page ${v.warmDocumentMs.toFixed(0)} ms)`);
        const at = (p) => ['compileFrom', 'compiled', 'runtime', 'drawn'].map((k) => `${k} ${p[k]?.toFixed(0)}`).join(', ');
        console.log(`    first visit: ${at(v.phases)}; second: ${at(v.warmPhases)}`);
      }
    }
  } finally {
    await workers.stop();
    server.close();
  }
  const of = (key) => median(visits.map((v) => v[key]));
  // Each file's bytes (the same in every run but for a few header bytes) and when it had come,
  // medians over the runs.
  const names = [...new Set(visits.flatMap((v) => v.files.map((f) => f.name)))];
  const files = names.map((name) => {
    const seen = visits.map((v) => v.files.find((f) => f.name === name)).filter(Boolean);
    return { name, bytes: median(seen.map((f) => f.bytes)), coding: seen[0].coding,
             doneMs: median(seen.map((f) => f.doneMs)), critical: seen.every((f) => f.critical),
             runs: seen.length };
  });
  return {
    conditions: { ...SLOW_4G, cpuSlowdown: CPU_SLOWDOWN, viewport: support.PHONES.iphone, runs: networkRuns },
    criticalBytes: of('criticalBytes'), allBytes: of('allBytes'), workerBytes: of('workerBytes'),
    text: pairs(visits.map((v) => v.fcpMs), floor),
    criticalInMs: of('criticalInMs'), firstFrameMs: of('firstFrameMs'),
    phases: phaseMedians(visits.map((v) => v.phases)), warmPhases: phaseMedians(visits.map((v) => v.warmPhases)),
    warmFirstFrameMs: of('warmFirstFrameMs'), warmDocumentMs: of('warmDocumentMs'),
    budgets: { criticalBytes: NET_CRITICAL_BYTES, allBytes: NET_ALL_BYTES, text: NET_TEXT_BUDGET,
               firstFrameMs: NET_FIRST_FRAME_MS, warmFirstFrameMs: NET_WARM_MS },
    files, runs: visits.map(({ files: _, ...v }) => v),
  };
}

const phaseMedians = (list) => Object.fromEntries(['compileFrom', 'compiled', 'runtime', 'drawn']
  .map((k) => [k, median(list.map((p) => p[k]).filter((t) => t !== undefined))]));

function printNetwork(n) {
  const ok = (met) => (met ? 'met' : 'NOT met');
  const row = (what, figure, floor, budget, met) =>
    console.log(`  ${what.padEnd(44)} ${figure.padStart(10)} ${floor.padStart(16)}  ${budget.padEnd(22)} ${met}`);
  console.log(`phone network: Slow 4G (${(n.conditions.download * 8 / 1e6).toFixed(2)} Mbit/s down, ` +
              `${n.conditions.latency} ms), CPU ${n.conditions.cpuSlowdown}x slower, 390 x 844 at 3x, ` +
              `Brotli; median of ${n.conditions.runs}`);
  row('', 'page', 'floor', 'budget', '');
  row('bytes on the wire to the first frame', `${kB(n.criticalBytes)} kB`, '—',
      `<= ${kB(n.budgets.criticalBytes)} kB`, ok(n.criticalBytes <= n.budgets.criticalBytes));
  row('bytes on the wire in all (pictures too)', `${kB(n.allBytes)} kB`, '—',
      `<= ${kB(n.budgets.allBytes)} kB`, ok(n.allBytes <= n.budgets.allBytes));
  row('  the service worker\'s own copy', `${kB(n.workerBytes)} kB`, '—', '(no budget)', '');
  row('first contentful paint', `${n.text.pageMs.toFixed(0)} ms`,
      `no script: ${n.text.floorMs.toFixed(0)} ms`, `<= ${n.budgets.text}x: ${n.text.ratio.toFixed(2)}x`,
      ok(n.text.ratio <= n.budgets.text));
  row('  critical files all in', `${n.criticalInMs.toFixed(0)} ms`, '—', '(explains the next)', '');
  const phases = (p) => `WebAssembly ${p.compileFrom.toFixed(0)}-${p.compiled.toFixed(0)} ms, ` +
    `runtime ready ${p.runtime.toFixed(0)} ms, first draw ${p.drawn.toFixed(0)} ms`;
  console.log(`      (${phases(n.phases)})`);
  row('first frame', `${n.firstFrameMs.toFixed(0)} ms`, '—', `<= ${n.budgets.firstFrameMs} ms`,
      ok(n.firstFrameMs <= n.budgets.firstFrameMs));
  row('  second visit: the page itself in', `${n.warmDocumentMs.toFixed(0)} ms`, '—', '(explains the next)', '');
  console.log(`      (${phases(n.warmPhases)})`);
  row('second visit (files kept): first frame', `${n.warmFirstFrameMs.toFixed(0)} ms`, '—',
      `<= ${n.budgets.warmFirstFrameMs} ms`, ok(n.warmFirstFrameMs <= n.budgets.warmFirstFrameMs));
  if (args.verbose) {
    console.log('  files of a first visit (bytes on the wire, coding, in at, median):');
    for (const f of n.files) {
      console.log(`    ${f.name.padEnd(28)} ${String(f.bytes).padStart(8)} B  ${(f.coding || '-').padEnd(5)} ` +
                  `${f.doneMs.toFixed(0).padStart(6)} ms  ${f.critical ? 'before the first frame' : 'after'}` +
                  `${f.runs < n.conditions.runs ? ` (in ${f.runs} runs)` : ''}`);
    }
    const last = n.runs[n.runs.length - 1];
    console.log('  the last run\'s second visit (bytes on the wire, coding, in at):');
    for (const f of last.warmFiles) {
      console.log(`    ${f.name.padEnd(28)} ${String(f.bytes).padStart(8)} B  ${(f.coding || '-').padEnd(5)} ` +
                  `${f.doneMs.toFixed(0).padStart(6)} ms${f.fromServiceWorker ? '  from the service worker' : ''}`);
    }
    console.log('  the last run\'s service worker fetched (bytes on the wire):');
    for (const f of last.workerFiles) console.log(`    ${f.name.padEnd(28)} ${String(f.bytes).padStart(8)} B`);
  }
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
  // --only bytes,first,turn,frame,memory,network: some of them.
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
    if (wanted('network')) {
      result.network = await network(browser);
      printNetwork(result.network);
    }
    const text = JSON.stringify(result, null, 2);
    if (args.json) fs.writeFileSync(args.json, text + '\n');
    if (args.verbose) console.log(text);
  } finally {
    await browser.close();
    server.close();
  }
})();

// What the page tests share: a static server on 127.0.0.1, Chromium, and a page with the
// program's canvas, read back as screenshots in canvas units (640 x 352, or the canvas of the
// layout the page shows: 360 x 720 held upright).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

const CANVAS_W = 640;
const CANVAS_H = 352;
const LANDSCAPE = { width: CANVAS_W, height: CANVAS_H };
// Everything between the caption bar and the buttons.
const WHOLE = [0, 40, CANVAS_W, 318];
const CHROMIUM = '/usr/lib/chromium/chromium';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// How long a wait goes on before it is taken for a hang. A busy machine is slow, not stuck: the
// tests wait for a state, never for a time, and this only ends a wait that would never end.
const HANG_MS = 60000;

// Runs `attempt` (an async function that throws while its state is not there yet) until it
// passes; after HANG_MS its last error is thrown.
async function eventually(attempt, timeout = HANG_MS) {
  const end = Date.now() + timeout;
  for (;;) {
    try {
      return await attempt();
    } catch (e) {
      if (Date.now() > end) throw e;
      await sleep(100);
    }
  }
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.jpg': 'image/jpeg',
  '.webmanifest': 'application/manifest+json',
};

// Whether a request's Accept-Encoding takes the coding: named with a weight above 0, or left to
// a "*" that has one.
function accepts(header, coding) {
  const weights = {};
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.split(';').map((p) => p.trim().toLowerCase());
    if (!name) continue;
    const q = params.find((p) => p.startsWith('q='));
    weights[name] = q ? Number(q.slice(2)) : 1;
  }
  const weight = coding in weights ? weights[coding] : weights['*'];
  return weight > 0;
}

// Serves the folder's files as they are, nothing else; the address is printed by the caller.
// serveFrom(dir) puts another folder at the same address, as a new deployment does.
// With { precompressed: true } it serves as a static host serves a site with compressed twins
// beside its files: a file's .br twin (Content-Encoding: br) when the request accepts Brotli,
// else its .gz twin when it accepts gzip, else the file; a file without twins as it is.
function serve(dir, { precompressed = false } = {}) {
  let root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' };
    let sent = file;
    if (precompressed) {
      const twins = [['br', file + '.br'], ['gzip', file + '.gz']].filter(([, f]) => fs.existsSync(f));
      if (twins.length > 0) headers.Vary = 'Accept-Encoding';
      const twin = twins.find(([coding]) => accepts(req.headers['accept-encoding'], coding));
      if (twin) {
        headers['Content-Encoding'] = twin[0];
        sent = twin[1];
      }
      headers['Content-Length'] = fs.statSync(sent).size;
    }
    res.writeHead(200, headers);
    fs.createReadStream(sent).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close(),
                serveFrom: (other) => { root = path.resolve(other); } });
    });
  });
}

function launch() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--disable-component-update', '--no-first-run',
           '--disable-sync', '--disable-quic', '--force-renderer-accessibility'],
  });
}

// Phones as Chromium emulates them: CSS pixels, the pixel density, a touch screen.
const PHONES = {
  small: { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  iphone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  pixel: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
};
// The same phone turned on its side.
const sideways = (phone) => ({ ...phone, width: phone.height, height: phone.width });

// A screenshot of the canvas, scaled to canvas units by the canvas's own box.
class Shot {
  constructor(png, box, canvas = LANDSCAPE) {
    this.png = png;
    this.box = box || { x: 0, y: 0, width: png.width, height: png.height };
    this.canvas = canvas;
  }

  static fromFile(file) {
    return new Shot(PNG.sync.read(fs.readFileSync(file)));
  }

  pixel(cx, cy) {
    const x = Math.min(this.png.width - 1, Math.floor(this.box.x + (cx + 0.5) * this.box.width / this.canvas.width));
    const y = Math.min(this.png.height - 1, Math.floor(this.box.y + (cy + 0.5) * this.box.height / this.canvas.height));
    const i = (y * this.png.width + x) * 4;
    return [this.png.data[i], this.png.data[i + 1], this.png.data[i + 2]];
  }

  // Pixels of the box in canvas units [x0, y0, x1, y1), one per screen pixel.
  *pixels([x0, y0, x1, y1]) {
    const sx = this.box.width / this.canvas.width, sy = this.box.height / this.canvas.height;
    const px0 = Math.floor(this.box.x + x0 * sx), px1 = Math.floor(this.box.x + x1 * sx);
    const py0 = Math.floor(this.box.y + y0 * sy), py1 = Math.floor(this.box.y + y1 * sy);
    for (let y = py0; y < Math.min(py1, this.png.height); ++y) {
      for (let x = px0; x < Math.min(px1, this.png.width); ++x) {
        const i = (y * this.png.width + x) * 4;
        yield [this.png.data[i], this.png.data[i + 1], this.png.data[i + 2]];
      }
    }
  }

  mean(box) {
    const sum = [0, 0, 0];
    let n = 0;
    for (const p of this.pixels(box)) {
      sum[0] += p[0]; sum[1] += p[1]; sum[2] += p[2];
      ++n;
    }
    return sum.map((v) => v / Math.max(1, n));
  }

  // How many different colours the box holds (up to a point): a drawn area has many.
  variety(box) {
    const seen = new Set();
    for (const p of this.pixels(box)) {
      seen.add((p[0] << 16) | (p[1] << 8) | p[2]);
      if (seen.size > 64) break;
    }
    return seen.size;
  }

  distance(a, b) {
    return Math.max(Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2]));
  }

  // Pixel by pixel over the box, both pictures sampled at the same canvas points: the mean
  // absolute difference per channel, the share of pixels more than 64 levels apart in some
  // channel, and the mean difference of each region's average colour.
  compare(other, box) {
    let sum = 0, far = 0, n = 0;
    const [x0, y0, x1, y1] = box;
    for (let cy = y0; cy < y1; cy += 0.5) {
      for (let cx = x0; cx < x1; cx += 0.5) {
        const a = this.pixel(cx, cy), b = other.pixel(cx, cy);
        const d = [Math.abs(a[0] - b[0]), Math.abs(a[1] - b[1]), Math.abs(a[2] - b[2])];
        sum += d[0] + d[1] + d[2];
        if (Math.max(...d) > 64) ++far;
        ++n;
      }
    }
    const regions = {};
    // A grid of 8 x 4 regions: a missing or flipped picture moves some region's average.
    for (let gy = 0; gy < 4; ++gy) {
      for (let gx = 0; gx < 8; ++gx) {
        const r = [x0 + (x1 - x0) * gx / 8, y0 + (y1 - y0) * gy / 4,
                   x0 + (x1 - x0) * (gx + 1) / 8, y0 + (y1 - y0) * (gy + 1) / 4];
        regions[`${gx},${gy}`] = Math.round(this.distance(this.meanAt(r), other.meanAt(r)) * 10) / 10;
      }
    }
    return { meanAbs: Math.round(sum / (3 * n) * 100) / 100, farShare: far / n, regions };
  }

  copy() {
    const png = new PNG({ width: this.png.width, height: this.png.height });
    this.png.data.copy(png.data);
    return new Shot(png, { ...this.box }, this.canvas);
  }

  // Screen pixels of a canvas box, as [x0, y0, x1, y1).
  screenBox([x0, y0, x1, y1]) {
    const sx = this.box.width / this.canvas.width, sy = this.box.height / this.canvas.height;
    return [Math.floor(this.box.x + x0 * sx), Math.floor(this.box.y + y0 * sy),
            Math.min(this.png.width, Math.floor(this.box.x + x1 * sx)),
            Math.min(this.png.height, Math.floor(this.box.y + y1 * sy))];
  }

  // Faults put into a screenshot, to show that a comparison notices them.
  mirror(box) {
    const [x0, y0, x1, y1] = this.screenBox(box);
    const d = this.png.data;
    for (let y = y0; y < y1; ++y) {
      for (let a = x0, b = x1 - 1; a < b; ++a, --b) {
        const i = (y * this.png.width + a) * 4, j = (y * this.png.width + b) * 4;
        for (let c = 0; c < 3; ++c) [d[i + c], d[j + c]] = [d[j + c], d[i + c]];
      }
    }
  }

  fill(box, colour) {
    const [x0, y0, x1, y1] = this.screenBox(box);
    for (let y = y0; y < y1; ++y) {
      for (let x = x0; x < x1; ++x) {
        const i = (y * this.png.width + x) * 4;
        for (let c = 0; c < 3; ++c) this.png.data[i + c] = colour[c];
      }
    }
  }

  // Every glyph cell as an opaque block: where a line of text runs, the whole line height
  // takes the text's colour.
  fillWhereBright(box, colour) {
    const [x0, y0, x1, y1] = this.screenBox(box);
    for (let y = y0; y < y1; ++y) {
      let text = false;
      for (let x = x0; x < x1 && !text; ++x) {
        const i = (y * this.png.width + x) * 4;
        text = this.png.data[i] + this.png.data[i + 1] + this.png.data[i + 2] > 450;
      }
      if (!text) continue;
      for (let x = x0; x < x1; ++x) {
        const i = (y * this.png.width + x) * 4;
        for (let c = 0; c < 3; ++c) this.png.data[i + c] = colour[c];
      }
    }
  }

  // The mean colour over a box, sampled at canvas points (independent of the screen's size).
  meanAt([x0, y0, x1, y1]) {
    const sum = [0, 0, 0];
    let n = 0;
    for (let cy = y0; cy < y1; cy += 0.5) {
      for (let cx = x0; cx < x1; cx += 0.5) {
        const p = this.pixel(cx, cy);
        sum[0] += p[0]; sum[1] += p[1]; sum[2] += p[2];
        ++n;
      }
    }
    return sum.map((v) => v / Math.max(1, n));
  }
}

class Page {
  // viewport: puppeteer's (a phone of PHONES, say); canvas: the size of the canvas the page
  // shows there, in units.
  // prepare: what to do to the tab before it loads the page (replace a browser API, say).
  static async open(browser, url, { touch = false, waitForFrame = true, viewport = null,
                                    canvas = LANDSCAPE, prepare = null } = {}) {
    const p = new Page();
    p.canvas = canvas;
    p.page = await browser.newPage();
    await p.page.setViewport(viewport || { width: 1280, height: 704, hasTouch: touch });
    p.errors = [];
    p.requests = [];
    p.dialogs = [];
    p.page.on('pageerror', (e) => p.errors.push(e.message));
    p.page.on('request', (r) => p.requests.push(r.url()));
    p.missingFiles = [];
    p.page.on('response', (r) => { if (r.status() >= 400) p.missingFiles.push(r.url()); });
    p.page.on('dialog', (d) => { p.errors.push(`browser dialog: ${d.message()}`); d.dismiss(); });
    if (prepare) await prepare(p.page);
    const t0 = Date.now();
    await p.page.goto(url, { waitUntil: 'load' });
    if (waitForFrame) {
      await p.waitForProgram();
      await p.waitUntil((s) => s.variety([0, 0, canvas.width, 30]) > 20, 'the first frame');
      p.firstFrameMs = Date.now() - t0;
    }
    return p;
  }

  async close() {
    await this.page.close();
  }

  async canvasBox() {
    return this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
  }

  async png() {
    return this.page.screenshot({ type: 'png' });
  }

  // The canvas alone, one pixel a CSS pixel whatever the screen's density: enough to see what
  // is drawn where, and quick to take and compare.
  async shot() {
    // While the page lays itself out anew (a turn, a resize) the canvas may have no box yet.
    let box = await this.canvasBox();
    for (const end = Date.now() + HANG_MS; (box.width < 1 || box.height < 1) && Date.now() < end;) {
      await sleep(50);
      box = await this.canvasBox();
    }
    const ratio = this.page.viewport().deviceScaleFactor || 1;
    const png = PNG.sync.read(await this.page.screenshot({
      type: 'png', clip: { x: box.x, y: box.y, width: box.width, height: box.height, scale: 1 / ratio },
    }));
    return new Shot(png, null, this.canvas);
  }

  async waitUntil(predicate, what, timeout = HANG_MS) {
    const end = Date.now() + timeout;
    for (;;) {
      const s = await this.shot();
      if (predicate(s)) return s;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }

  // The page's HTML of the first screen stands where the canvas will be until the program has
  // drawn its first frame: what is seen after this is the program's.
  async waitForProgram() {
    await this.page.waitForFunction(() => !document.body.classList.contains('cq-early'),
                                    { timeout: HANG_MS, polling: 50 });
  }

  async waitForIntro(layout) {
    await this.waitForProgram();
    const [sx, sy] = layout.start;
    await this.waitUntil((s) => s.variety([sx, sy, sx + 60, sy + 12]) > 2, 'the intro');
    return this.waitForStill(WHOLE);
  }

  // The look once it holds still: two shots 250 ms apart that agree (a picture still loading,
  // or a repaint still on its way, makes them differ). After the timeout, the last shot.
  async waitForStill(box, timeout = HANG_MS) {
    const end = Date.now() + timeout;
    let before = await this.shot();
    for (;;) {
      await sleep(250);
      const now = await this.shot();
      if (now.compare(before, box).farShare === 0 || Date.now() > end) return now;
      before = now;
    }
  }

  async waitForChange(box, before, what, timeout = HANG_MS) {
    return this.waitUntil((s) => s.compare(before, box).farShare > 0.002, what, timeout);
  }

  async point([cx, cy]) {
    const box = await this.canvasBox();
    return [box.x + (cx + 4) * box.width / this.canvas.width,
            box.y + (cy + 4) * box.height / this.canvas.height];
  }

  // CSS pixels of a canvas point, as it is (no offset into the text).
  async exactPoint([cx, cy]) {
    const box = await this.canvasBox();
    return [box.x + cx * box.width / this.canvas.width, box.y + cy * box.height / this.canvas.height];
  }

  // A finger's tap at a canvas point.
  async tapAt(at) {
    const [x, y] = await this.exactPoint(at);
    await this.page.touchscreen.tap(x, y);
  }

  async tapAndWait(at, box, what, before) {
    return this.actAndWait(() => this.tapAt(at), box, what, before);
  }

  // Does something, waits until the box looks different, lets the repaints that follow settle,
  // and returns the new look.
  async actAndWait(act, box, what, before) {
    before = before || (await this.shot());
    await act();
    await this.waitForChange(box, before, what);
    await sleep(150);
    return this.shot();
  }

  async click(at) {
    const [x, y] = await this.point(at);
    await this.page.mouse.move(x, y);
    await sleep(60);  // the program reads a move on its next tick
    await this.page.mouse.click(x, y);
  }

  async tap(at) {
    const [x, y] = await this.point(at);
    await this.page.touchscreen.tap(x, y);
  }

  // The pointer goes there first and the screen is left to settle, so that the button's hover
  // look is not taken for the click's change of screen.
  async clickAndWait(at, box, what) {
    const [x, y] = await this.point(at);
    await this.page.mouse.move(x, y);
    await sleep(60);  // the program reads a move on its next tick
    const before = await this.waitForStill(box, 2000);
    return this.actAndWait(() => this.page.mouse.click(x, y), box, what, before);
  }

  async keyAndWait(key, box, what, before) {
    return this.actAndWait(() => this.page.keyboard.press(key), box, what, before);
  }

  async resize(w, h) {
    await this.page.setViewport({ width: w, height: h, hasTouch: true });
  }

  // Turns the phone: another viewport, and the canvas the page then shows.
  async turn(viewport, canvas) {
    await this.page.setViewport(viewport);
    this.canvas = canvas;
  }

  async contextMenuPrevented() {
    return this.page.evaluate(() => {
      const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2 });
      return !document.getElementById('canvas').dispatchEvent(e);
    });
  }

  hash() { return this.page.evaluate(() => location.hash); }
  title() { return this.page.title(); }
  text() { return this.page.evaluate(() => document.body.innerText); }
  exists(sel) { return this.page.evaluate((s) => !!document.querySelector(s), sel); }
  attribute(sel, name) { return this.page.evaluate((s, n) => document.querySelector(s)[n], sel, name); }
  waitForSelector(sel) { return this.page.waitForSelector(sel, { timeout: HANG_MS }); }

  async follow(sel) {
    await Promise.all([this.page.waitForNavigation({ waitUntil: 'load' }), this.page.click(sel)]);
  }

  async waitForTitle(predicate, what) {
    const end = Date.now() + HANG_MS;
    while (!predicate(await this.page.title())) {
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }

  // The page's own modal dialog (the program's message box).
  async waitForDialog() {
    await this.page.waitForSelector('#cq-dialog[open]', { timeout: HANG_MS });
    return this.page.evaluate(() => ({
      title: document.querySelector('#cq-dialog h2').textContent,
      text: document.querySelector('#cq-dialog p').textContent,
    }));
  }

  async answerDialog() {
    await this.page.click('#cq-dialog button');
  }
}

module.exports = { Page, Shot, serve, accepts, launch, WHOLE, sleep, eventually, HANG_MS, CANVAS_W, CANVAS_H, LANDSCAPE, PHONES, sideways };

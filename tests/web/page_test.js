#!/usr/bin/env node
// The page in headless Chromium (Debian's), driven by puppeteer-core, served from a folder of
// static files on 127.0.0.1 by a small server of the test's own. Every check is on what a
// person sees: screenshots of the page, its address, its title, its dialogs.
//
// Usage: page_test.js --site DIR --tool CREAQUIZ_TOOL --content DIR CASE...
//        [--desktop-shot PNG --out DIR] [--screenshots DIR] [--installed yes]
// The sites the cases build of their own are laid out by scripts/web-site.sh with the page just
// built, or, with --installed yes, by the tool's own `site` with the page installed beside it.
// The cases named run one after another in one browser, each on pages of its own; the exit
// status is 1 when any of them failed.
// Cases: first-frame, play, keys, shared, fragments, exit, missing, variant, input, desktop;
// on phones held upright: phone-play (with turns), phone-measure, phone-missing; sharing and
// keeping the page: share, share-phone, share-copy, cards, manifest, offline, versions; before
// the program is there: early-text, early-tap, early-pictures, early-failure.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { PNG } = require('pngjs');
const { Page, serve, launch, WHOLE, sleep, eventually, HANG_MS, LANDSCAPE, PHONES, sideways } = require('./page_support');

const args = { screenshots: null };
const positional = [];
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a.startsWith('--')) args[a.slice(2)] = process.argv[++i];
  else positional.push(a);
}
const caseNames = positional;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// What creaquiz-tool says of the content: layout, rows, creatures, and the scoring itself.
function tool(...words) {
  return JSON.parse(execFileSync(args.tool, ['--root', args.content, ...words], { encoding: 'utf8' }));
}
const dump = tool('dump');
const rows = dump.question_table.length;

// Held upright, the page reads the portrait layout on top of the configuration: where its
// buttons and each question's answers stand, and the boxes a tap finds them in.
const upright = ['--layout', 'config/layouts/portrait.txt'];
const tall = { dump: tool(...upright, 'dump'), places: tool(...upright, 'places') };
const places = tool('places');
const PORTRAIT = { width: tall.dump.settings.window_width, height: tall.dump.settings.window_height };
const TALL_WHOLE = [0, 36, PORTRAIT.width, PORTRAIT.height];
// A point of a box (from places) a finger taps: 1 unit inside its top or bottom edge, or its
// middle; 20 units in from the left.
function inBox(box, where = 'middle') {
  const y = where === 'top' ? box.tap_top + 1
    : where === 'bottom' ? box.tap_bottom - 1 : (box.tap_top + box.tap_bottom) / 2;
  return [box.x + 20, y];
}
const tallButton = (key) => tall.places.buttons[key];

function styleXY(key, x, y) {
  const s = dump.styles[key];
  if (!s) return [x, y];
  return [s.x === -1 ? x : s.x, s.y === -1 ? y : s.y];
}
const layout = {
  start: styleXY('txtb_start', 330, 330),
  restart: styleXY('txtb_restart', 330, 330),
  more: styleXY('txtb_more', 330, 330),
  result: styleXY('txtb_result', 330, 330),
  exit: styleXY('txtb_exit', 500, 330),
  answer: styleXY('txtb_vars', 330, 48),
};
const screenA = styleXY('ScreenA', 30, 42);
const picture = [screenA[0] + 20, screenA[1] + 40, screenA[0] + 246, screenA[1] + 200];

// The verdict the program's own scoring gives for these positions, as the title shows it.
function expectedTitle(positions) {
  const r = tool('score', ...positions.map(String));
  if (r.bestPercent + r.secondPercent < 100 && r.bestId !== null) r.bestPercent += 1;
  if (r.bestId === null || r.bestPercent <= 1) return 'creaquiz';
  const best = dump.creatures.find((c) => c.id === r.bestId);
  return `${best.name}, ${r.bestPercent}% \u2014 creaquiz`;
}

// The questionnaire sets whose package the page asked for (by name, whatever follows '?').
const fetchedSets = (page) => page.requests.map((u) => new URL(u).pathname.match(/\/set-(\w+)\.data$/))
  .filter(Boolean).map((m) => m[1]);

// Lays a content folder's site out into dir (written over), with its public address when one is
// given; what the layout printed.
function layOut(content, dir, publicUrl, stdio) {
  const url = publicUrl ? ['--public-url', publicUrl] : [];
  const [command, commandArgs] = args.installed === 'yes'
    ? [path.resolve(args.tool), ['--root', content, 'site', '--force', ...url, dir]]
    : ['bash', [path.join(__dirname, '..', '..', 'scripts', 'web-site.sh'), ...url, content, dir]];
  return execFileSync(command, commandArgs, { encoding: 'utf8', stdio,
                                               env: { ...process.env, CQ_TOOL: path.resolve(args.tool) } });
}

// The page built from a copy of the content without one of its files, served; closing the
// server removes the copy.
async function siteWithout(file) {
  const content = fs.mkdtempSync(path.join(os.tmpdir(), 'cq-missing-'));
  fs.cpSync(args.content, content, { recursive: true });
  fs.rmSync(path.join(content, file));
  const siteDir = path.join(content, 'site');
  layOut(content, siteDir, null, 'ignore');
  const site = await serve(siteDir);
  const close = site.close;
  return { ...site, close: () => { close(); fs.rmSync(content, { recursive: true }); } };
}

async function saveShot(page, name) {
  if (!args.screenshots) return;
  fs.mkdirSync(args.screenshots, { recursive: true });
  const file = name.startsWith('phone-') ? name : `web-${name}`;
  fs.writeFileSync(path.join(args.screenshots, `${file}.png`), await page.png());
}

// Start, the first answer of every row, the review's pages, the result.
async function playToResult(page) {
  const intro = await page.waitForIntro(layout);
  await saveShot(page, 'intro');
  let shot = await page.clickAndWait(layout.start, WHOLE, 'the first question', intro);
  await saveShot(page, 'question');
  for (let q = 0; q < rows; ++q) {
    shot = await page.clickAndWait(layout.answer, WHOLE, `the screen after answer ${q + 1}`, shot);
    if (q === rows - 1 && dump.settings.analyse_answers) await saveShot(page, 'review');
  }
  // The review's pages until the verdict is in the title (the result has no review before it
  // when the configuration asks for none).
  for (let pages = 0; (await page.title()) === 'creaquiz'; ++pages) {
    check(dump.settings.analyse_answers && pages <= rows, 'the review never reached the result');
    let button = layout.more;
    const [rx, ry] = layout.result;
    if (shot.variety([rx, ry, rx + 40, ry + 10]) > 2) button = layout.result;
    shot = await page.clickAndWait(button, WHOLE, `review page ${pages + 2} or the result`, shot);
  }
  return page.waitForStill(WHOLE);
}

const cases = {
  // Pixels, not a log line: the caption bar, the intro's button, the picture.
  async 'first-frame'(browser, site) {
    const page = await Page.open(browser, site.url);
    const shot = await page.waitForIntro(layout);
    check(shot.variety([0, 0, 640, 30]) > 20, 'no caption bar');
    check(shot.variety(picture) > 20, 'no picture on screen A');
    check(page.errors.length === 0, `page errors: ${page.errors}`);
    check(page.missingFiles.length === 0, `the page asks for files the site lacks: ${page.missingFiles}`);
    console.log(`first frame ${page.firstFrameMs} ms after navigation`);
  },

  // A whole questionnaire; the address then holds the answers and the title the verdict that
  // creaquiz-tool score gives for them.
  async play(browser, site) {
    const page = await Page.open(browser, site.url);
    const result = await playToResult(page);
    await saveShot(page, 'result');
    const positions = new Array(rows).fill(0);
    check((await page.hash()) === '#' + positions.join(','), `address ${await page.hash()}`);
    const title = await page.title();
    check(title === expectedTitle(positions), `title "${title}", expected "${expectedTitle(positions)}"`);
    // Again: a new run, and the address no longer points at the old result.
    await page.clickAndWait(layout.restart, WHOLE, 'the first question again', result);
    check((await page.hash()) === '', `address after "again": ${await page.hash()}`);
    check(page.errors.length === 0, `page errors: ${page.errors}`);
  },

  // The keyboard alone, as on the desktop: Enter starts, digits answer (a different answer in
  // every row), Enter turns the review's pages, Esc ends the program.
  async keys(browser, site) {
    const page = await Page.open(browser, site.url);
    let shot = await page.waitForIntro(layout);
    shot = await page.keyAndWait('Enter', WHOLE, 'the first question', shot);
    const positions = dump.question_table.map((row, r) => (r * 7 + 3) % row.answers.length);
    for (const [r, p] of positions.entries()) {
      shot = await page.keyAndWait(p === 9 ? '0' : String(p + 1), WHOLE, `the screen after row ${r + 1}`, shot);
    }
    for (let pages = 0; (await page.title()) === 'creaquiz'; ++pages) {
      check(pages <= rows, 'the review never reached the result');
      shot = await page.keyAndWait('Enter', WHOLE, `review page ${pages + 2} or the result`, shot);
    }
    check((await page.hash()) === '#' + positions.join(','), `address ${await page.hash()}, answered ${positions}`);
    const title = await page.title();
    check(title === expectedTitle(positions), `title "${title}", expected "${expectedTitle(positions)}"`);
    await page.page.keyboard.press('Escape');
    await page.waitForSelector('#cq-exit');
    check(page.errors.length === 0, `page errors: ${page.errors}`);
  },

  // An address with answers shows their result straight after start-up, the same as playing
  // them does; answer sets that make different creatures win give different verdicts.
  async shared(browser, site) {
    const reach = tool('reach', '--json');
    const sets = [new Array(rows).fill(0)];
    for (const c of reach.creatures.slice(0, 3)) if (Array.isArray(c.best)) sets.push(c.best);
    const titles = new Set();
    let played = null;
    for (const positions of sets) {
      const page = await Page.open(browser, `${site.url}#${positions.join(',')}`);
      await page.waitForTitle((t) => t !== 'creaquiz', 'the shared result');
      const title = await page.title();
      check(title === expectedTitle(positions), `title "${title}" for ${positions}, expected "${expectedTitle(positions)}"`);
      titles.add(title);
      const shot = await page.waitForStill(WHOLE);
      check(shot.distance(shot.mean(picture), [0, 0, 0]) > 10, 'no creature picture');
      if (played === null) played = shot;
      check(page.errors.length === 0, `page errors: ${page.errors}`);
      await page.close();
    }
    check(titles.size === sets.length, `answer sets that make different creatures win share a verdict: ${[...titles]}`);
    // The same answers played by hand give the same screen.
    const page = await Page.open(browser, site.url);
    const byHand = await playToResult(page);
    const diff = byHand.compare(played, WHOLE);
    check(diff.meanAbs < 2 && diff.farShare < 0.002, `played and shared results differ: ${JSON.stringify(diff)}`);
  },

  // Fragments that are not ours: the intro shows and stays, nothing is recorded.
  async fragments(browser, site) {
    const zeros = new Array(rows).fill(0);
    const bad = [
      'abc', '0', zeros.slice(1).join(','), zeros.join(',') + ',', zeros.join(',') + ',0',
      [...zeros.slice(1), 10].join(','), [...zeros.slice(1), -1].join(','),
      [...zeros.slice(1), 99999999999].join(','), zeros.join(';'), ' ' + zeros.join(','),
      '%2C'.repeat(600), '9'.repeat(5000), zeros.join(',') + '&x=1',
    ];
    for (const fragment of bad) {
      const page = await Page.open(browser, `${site.url}#${fragment}`);
      const intro = await page.waitForIntro(layout);
      await sleep(400);  // several ticks: a result would have shown by now
      const later = await page.shot();
      const diff = later.compare(intro, WHOLE);
      check(diff.farShare < 0.001, `fragment "${fragment.slice(0, 40)}" changed the intro`);
      check((await page.title()) === "creaquiz", `fragment "${fragment.slice(0, 40)}" gave the title "${await page.title()}"`);
      check(page.errors.length === 0, `page errors: ${page.errors}`);
      await page.close();
    }
  },

  // The exit button ends the program and leaves a page with a link that starts it again.
  async exit(browser, site) {
    const page = await Page.open(browser, `${site.url}?variant=tessor`);
    await page.waitForIntro(layout);
    await page.click(layout.exit);
    await page.waitForSelector('#cq-exit');
    const text = await page.text();
    check(text.includes('Программа завершена'), `exit page says "${text}"`);
    const href = await page.attribute('#cq-restart', 'href');
    check(href.endsWith('/?variant=tessor'), `restart link ${href}`);
    await page.follow('#cq-restart');
    await page.waitForIntro(layout);
    check(page.errors.length === 0, `page errors: ${page.errors}`);
  },

  // A picture missing from the site: the program's box as a dialog of the page, waited for,
  // then the exit page.
  async missing(browser) {
    const site = await siteWithout(path.join('intf_gfx', 'backgr.jpg'));
    const page = await Page.open(browser, site.url, { waitForFrame: false });
    const dialog = await page.waitForDialog();
    check(dialog.title === 'Error', `dialog title "${dialog.title}"`);
    check(dialog.text.startsWith('Resource loading problem'), `dialog text "${dialog.text}"`);
    await sleep(500);
    check(!(await page.exists('#cq-exit')), 'the program went on without waiting for the dialog');
    await page.answerDialog();
    await page.waitForSelector('#cq-exit');
    site.close();
  },

  // ?variant= chooses the configuration, and only that set's files are fetched.
  async variant(browser, site) {
    for (const [variant, set] of [['tessor', 'tessor'], ['kolm', 'kolm'], ['alt_varden', 'varden'],
                                  [null, 'varden'], ['../../etc', 'varden']]) {
      const url = variant === null ? site.url : `${site.url}?variant=${variant}`;
      const page = await Page.open(browser, url);
      await page.waitForIntro(layout);
      const sets = fetchedSets(page);
      check(sets.length === 1 && sets[0] === set, `variant ${variant}: fetched sets ${sets}`);
      check(page.errors.length === 0, `page errors: ${page.errors}`);
      await page.close();
    }
  },

  // Touch, the right button, and a browser window that changes size.
  async input(browser, site) {
    const page = await Page.open(browser, site.url, { touch: true });
    const intro = await page.waitForIntro(layout);
    const prevented = await page.contextMenuPrevented();
    check(prevented, 'a right click opens the browser menu over the canvas');
    for (const [w, h] of [[900, 900], [1600, 500], [641, 353]]) {
      await page.resize(w, h);
      await eventually(async () => {
        const box = await page.canvasBox();
        check(Math.abs(box.width / box.height - 640 / 352) < 0.01, `canvas ${box.width}x${box.height} in ${w}x${h}`);
        check(box.width === w || box.height === h, `canvas ${box.width}x${box.height} does not fill ${w}x${h}`);
        check(Math.abs(box.x + box.width / 2 - w / 2) <= 1 && Math.abs(box.y + box.height / 2 - h / 2) <= 1,
              `canvas at ${box.x},${box.y} not centred in ${w}x${h}`);
      });
    }
    await page.resize(1280, 704);
    const again = await page.waitUntil((s) => s.compare(intro, WHOLE).farShare < 0.01,
                                       'the intro as it was after the resizes');
    await page.tap(layout.start);
    await page.waitForChange(WHOLE, again, 'the first question after a tap');
    check(page.errors.length === 0, `page errors: ${page.errors}`);
  },

  // The same frame on the page and on the desktop (see desktop_frame.py), at the same size.
  async desktop(browser, site) {
    const desktop = require('./page_support').Shot.fromFile(args['desktop-shot']);
    const page = await Page.open(browser, site.url);
    const web = await playToResult(page);
    fs.mkdirSync(args.out || '.', { recursive: true });
    fs.writeFileSync(path.join(args.out || '.', 'web-result.png'), await page.png());
    // Two rasterisers (llvmpipe, SwiftShader), two JPEG builds (with and without SIMD) and two
    // mipmap builders (GLU's, gl_web.cpp's) agree closely but not exactly: edges of glyphs
    // and quads may land on the neighbouring pixel, and colours may differ by a few levels
    // (measured: 0.2 levels on average, 0.02 % of pixels more than 64 apart). A missing
    // texture, a wrong blend or a flipped picture changes whole areas by far more.
    const alike = (diff) => {
      const regions = Object.entries(diff.regions).filter(([, d]) => d >= 12).map(([n]) => n);
      const faults = [];
      if (diff.meanAbs >= 6) faults.push(`mean difference ${diff.meanAbs} per channel`);
      if (diff.farShare >= 0.03) faults.push(`${(diff.farShare * 100).toFixed(2)} % of pixels far apart`);
      if (regions.length > 0) faults.push(`regions ${regions} differ on average`);
      return faults;
    };
    const diff = web.compare(desktop, [0, 0, 640, 352]);
    console.log(`page against desktop: ${JSON.stringify(diff)}`);
    const faults = alike(diff);
    check(faults.length === 0, `the page differs from the desktop: ${faults.join('; ')}`);
    // The tolerance is no wider than the faults it is there to catch: the desktop's own frame
    // with each of them put in must fail it.
    const inner = [picture[0] - 15, picture[1] - 35, picture[2] + 20, picture[3] + 100];
    const broken = {
      'a flipped picture': (s) => s.mirror(inner),
      'a missing texture': (s) => s.fill(inner, [255, 255, 255]),
      'text drawn without blending': (s) => s.fillWhereBright([330, 60, 630, 320], [150, 230, 255]),
    };
    for (const [name, spoil] of Object.entries(broken)) {
      const spoilt = desktop.copy();
      spoil(spoilt);
      check(alike(web.compare(spoilt, [0, 0, 640, 352])).length > 0, `${name} passes the comparison`);
    }
  },
};

// The intro held upright: its start button has been drawn.
async function waitForTallIntro(page) {
  await page.waitForProgram();
  const b = tallButton('txtb_start');
  await page.waitUntil((s) => s.variety([b.x, b.y, b.x + 60, b.y + b.height]) > 2, 'the intro');
  return page.waitForStill(TALL_WHOLE);
}

// Taps every row's answer at the position given (a different one in each row, and each tap at
// another place of the answer's box: its top edge, its bottom edge, its middle), then the review's
// page button until the result. Returns the result's shot.
async function tapToResult(page, positions, from, shot, shots = {}) {
  const edges = ['top', 'bottom', 'middle'];
  for (let r = from; r < rows; ++r) {
    const box = tall.places.answers[r][positions[r]];
    shot = await page.tapAndWait(inBox(box, edges[r % 3]), TALL_WHOLE, `the screen after row ${r + 1}`, shot);
    if (r === rows - 1 && dump.settings.analyse_answers && shots.review) await saveShot(page, shots.review);
  }
  for (let pages = 0; (await page.title()) === 'creaquiz'; ++pages) {
    check(pages <= rows, 'the review never reached the result');
    shot = await page.tapAndWait(inBox(tallButton('txtb_more')), TALL_WHOLE, `review page ${pages + 2} or the result`, shot);
  }
  return page.waitForStill(TALL_WHOLE);
}

// The colour the letters of a box are drawn in: the mean of its brightest pixels.
function letterColour(shot, box) {
  const px = [...shot.pixels([box.x, box.y, box.x + box.width, box.y + box.height])];
  const bright = px.map((p) => [p, p[0] + p[1] + p[2]]).sort((a, b) => b[1] - a[1]);
  const top = bright.slice(0, Math.max(8, Math.floor(bright.length / 40))).map(([p]) => p);
  return [0, 1, 2].map((c) => top.reduce((sum, p) => sum + p[c], 0) / top.length);
}

// Where a finger has lifted, nothing is drawn hovered: the letters there are nearer the style's
// own colour than its hover colour.
function notHovered(shot, box, key, what) {
  const { primary, secondary } = tall.dump.styles[key];
  const seen = letterColour(shot, box);
  const far = (c) => Math.max(...[0, 1, 2].map((i) => Math.abs(seen[i] - c[i])));
  check(far(primary.color) < far(secondary.color),
        `${what} looks hovered after the finger lifted: ${seen.map(Math.round)}`);
}

// A different answer in every row, as the keys test takes them.
const spreadPositions = () => dump.question_table.map((row, r) => (r * 7 + 3) % row.answers.length);

// Waits until the canvas has the proportions of the layout the page should show; the time it
// took, in ms, for the log (how long it may take is the benchmark's business: bench/web.sh).
async function waitForShape(page, canvas, what) {
  const t0 = Date.now();
  for (;;) {
    const b = await page.canvasBox();
    if (Math.abs(b.width / b.height - canvas.width / canvas.height) < 0.01) return Date.now() - t0;
    check(Date.now() - t0 < HANG_MS, `the canvas never took the shape of ${what}: ${b.width}x${b.height}`);
    await sleep(50);
  }
}

// The accessibility tree as a screen reader gets it: its nodes in document order, with their
// role, name and level, the focused one marked, and a way to press a button.
async function tree(page) {
  const out = [];
  const walk = (node) => {
    out.push(node);
    for (const child of node.children || []) walk(child);
  };
  walk(await page.page.accessibility.snapshot({ interestingOnly: true }));
  return out;
}
// Names as a listener hears them: no colour codes, no-break spaces as spaces, blanks folded.
const said = (text) => (text || '').replace(/[\u0001-\u0008]/g, '').replace(/\u00a0/g, ' ')
  .replace(/\s+/g, ' ').trim();
async function waitForTree(page, predicate, what, timeout = HANG_MS) {
  const end = Date.now() + timeout;
  for (;;) {
    const nodes = await tree(page);
    if (predicate(nodes)) return nodes;
    check(Date.now() < end, `timed out waiting for ${what}: ${nodes.map((n) => `${n.role}:${said(n.name)}`).join(' | ')}`);
    await sleep(100);
  }
}
const buttons = (nodes) => nodes.filter((n) => n.role === 'button');
const heading = (nodes) => nodes.find((n) => n.role === 'heading' && n.level === 2);
// Presses a button found in the tree by what it says, as a screen reader's "activate" does.
async function pressNamed(page, nodes, name) {
  const node = buttons(nodes).find((n) => said(n.name) === said(name));
  check(node, `no button "${said(name)}" in ${buttons(nodes).map((n) => said(n.name))}`);
  const handle = await node.elementHandle();
  await handle.evaluate((e) => e.click());
}
// The names of the buttons Tab walks through from the screen's heading, once round.
async function tabOrder(page, count) {
  const names = [];
  for (let i = 0; i < count; ++i) {
    await page.page.keyboard.press('Tab');
    names.push(await page.page.evaluate(() => document.activeElement.textContent));
  }
  return names.map(said);
}
const focusedIs = (nodes, node) => node && node.focused === true;

// axe-core's WCAG 2.1 A and AA rules on the page as it is.
async function axeViolations(page) {
  const source = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  await page.page.evaluate(source);
  const result = await page.page.evaluate(() => axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } }));
  return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(', ')})`);
}

Object.assign(cases, {
  // A whole questionnaire through the accessibility tree alone, as a screen reader plays it:
  // each screen's heading has the focus, Tab walks its buttons in the order the eye reads them,
  // the answers are pressed by what they say (a different one in every row); the address holds
  // the answers pressed, and the tree the review's comments, the verdict, and both creatures
  // with their percentages.
  async 'a11y-play'(browser, site) {
    const page = await Page.open(browser, site.url);
    const text = (key) => dump.styles[key].text;
    let nodes = await waitForTree(page, (ns) => buttons(ns).some((b) => said(b.name) === said(text('txtb_start'))), 'the intro');
    check(nodes.some((n) => n.role === 'heading' && n.focused), 'no heading has the focus on the intro');
    // The buttons along the bottom, left to right (the places the landscape layout gives them).
    const bottom = ['txtb_copy', 'txtb_start', 'txtb_exit'].sort((a, b) => places.buttons[a].x - places.buttons[b].x);
    const order = await tabOrder(page, 3);
    check(JSON.stringify(order) === JSON.stringify(bottom.map((k) => said(text(k)))), `Tab walks ${order}`);
    // A ring over the canvas where the focused button is (the last one Tab reached).
    const ring = await page.page.evaluate(() => {
      const r = document.getElementById('cq-ring').getBoundingClientRect();
      return { shown: getComputedStyle(document.getElementById('cq-ring')).display !== 'none',
               x: r.x, y: r.y, width: r.width, height: r.height };
    });
    const [bx, by] = await page.exactPoint([places.buttons[bottom[2]].x, places.buttons[bottom[2]].tap_top]);
    check(ring.shown && Math.abs(ring.x - bx) <= 5 && Math.abs(ring.y - by) <= 5,
          `the focus ring at ${JSON.stringify(ring)}, the button at ${bx},${by}`);
    await pressNamed(page, nodes, text('txtb_start'));
    const positions = spreadPositions();
    const comments = [];
    for (const [r, row] of dump.question_table.entries()) {
      const question = said(row.question);
      nodes = await waitForTree(page, (ns) => heading(ns) && said(heading(ns).name) === question, `question ${r + 1}`);
      check(focusedIs(nodes, heading(nodes)), `question ${r + 1}'s heading has not the focus`);
      const answerNames = row.answers.map((a) => said(dump.answers[a].text));
      const shown = buttons(nodes).map((b) => said(b.name));
      check(JSON.stringify(shown.slice(0, answerNames.length)) === JSON.stringify(answerNames),
            `question ${r + 1}'s buttons ${shown}`);
      if (r === 0) {
        const walked = await tabOrder(page, shown.length);
        check(JSON.stringify(walked) === JSON.stringify(shown), `Tab walks ${walked}, not ${shown}`);
      }
      comments.push(said(dump.answers[row.answers[positions[r]]].comment));
      await pressNamed(page, nodes, dump.answers[row.answers[positions[r]]].text);
    }
    // The review's pages, as far as the result: each page button turns to other texts.
    const heard = new Set();
    const textsOf = (ns) => ns.filter((n) => n.role === 'StaticText').map((n) => said(n.name));
    for (let pages = 0; (await page.title()) === 'creaquiz'; ++pages) {
      check(pages <= rows, 'the review never reached the result');
      nodes = await waitForTree(page, (ns) => buttons(ns).some((b) => [text('txtb_more'), text('txtb_result')]
        .map(said).includes(said(b.name))), 'a review page');
      const page1 = textsOf(nodes).join('|');
      page1.split('|').forEach((t) => heard.add(t));
      const next = [text('txtb_more'), text('txtb_result')].find((t) => buttons(nodes).some((b) => said(b.name) === said(t)));
      await pressNamed(page, nodes, next);
      const end = Date.now() + HANG_MS;
      while ((await page.title()) === 'creaquiz' && textsOf(await tree(page)).join('|') === page1) {
        check(Date.now() < end, 'the review page did not turn');
        await sleep(100);
      }
    }
    if (dump.settings.analyse_answers) {
      for (const c of comments.filter((c) => c.length > 0))
        check(heard.has(c), `the review's comment "${c}" was never in the tree`);
    }
    check((await page.hash()) === '#' + positions.join(','), `address ${await page.hash()}, pressed ${positions}`);
    const verdict = tool('score', ...positions.map(String));
    const best = dump.creatures.find((c) => c.id === verdict.bestId);
    const second = dump.creatures.find((c) => c.id === verdict.secondId);
    nodes = await waitForTree(page, (ns) => ns.some((n) => said(n.name).startsWith(said(best.name) + ', ')), 'the result');
    const texts = nodes.map((n) => said(n.name));
    check(focusedIs(nodes, heading(nodes)), "the result's heading has not the focus");
    check(said(heading(nodes).name).includes(String(verdict.accuracy)), `the verdict heading "${heading(nodes).name}"`);
    const shownBest = verdict.bestPercent + (verdict.bestPercent + verdict.secondPercent < 100 ? 1 : 0);
    check(texts.includes(`${said(best.name)}, ${shownBest}%`), `no "${best.name}, ${shownBest}%" in ${texts}`);
    if (second && verdict.secondPercent > 0)
      check(texts.includes(`${said(second.name)}, ${verdict.secondPercent}%`), `no "${second.name}, ${verdict.secondPercent}%"`);
    const news = await page.page.evaluate(() => document.getElementById('cq-news').textContent);
    check(said(news).includes(said(best.name)), `the live region says "${news}"`);
    check(page.errors.length === 0, `page errors: ${page.errors}`);
  },

  // No WCAG 2.1 A or AA rule of axe-core is broken on the intro, a question, a review page,
  // the result (a shared address) and the page left after the end.
  async 'a11y-axe'(browser, site) {
    const page = await Page.open(browser, site.url);
    let nodes = await waitForTree(page, (ns) => buttons(ns).length > 0, 'the intro');
    const found = {};
    found.intro = await axeViolations(page);
    await pressNamed(page, nodes, dump.styles.txtb_start.text);
    for (let r = 0; r < rows; ++r) {
      nodes = await waitForTree(page, (ns) => heading(ns) && said(heading(ns).name) === said(dump.question_table[r].question), `question ${r + 1}`);
      if (r === 0) found.question = await axeViolations(page);
      await pressNamed(page, nodes, dump.answers[dump.question_table[r].answers[0]].text);
    }
    if (dump.settings.analyse_answers) {
      await waitForTree(page, (ns) => heading(ns) && said(heading(ns).name) !== said(dump.question_table[rows - 1].question), 'the review');
      found.review = await axeViolations(page);
    }
    const result = await Page.open(browser, `${site.url}#${new Array(rows).fill(0).join(',')}`);
    await result.waitForTitle((t) => t !== 'creaquiz', 'the shared result');
    await waitForTree(result, (ns) => heading(ns) !== undefined, "the result's heading");
    found.result = await axeViolations(result);
    await result.page.keyboard.press('Escape');
    await result.waitForSelector('#cq-exit');
    found.exit = await axeViolations(result);
    const bad = Object.entries(found).filter(([, v]) => v.length > 0);
    check(bad.length === 0, bad.map(([k, v]) => `${k}: ${v.join('; ')}`).join('\n'));
  },

  // A whole questionnaire by taps alone on a phone held upright, with a different answer in
  // every row, each tapped at another edge of its box; the answers in the address and the
  // verdict are the ones creaquiz-tool score gives for them. On the way the phone is turned, on
  // a question and on the result: within a second the page takes the other layout, and turned
  // back it shows the very screen of before (the answers given before the turn count in the
  // result). Then the credits, and the end.
  async 'phone-play'(browser, site) {
    const page = await Page.open(browser, site.url, { viewport: PHONES.iphone, canvas: PORTRAIT, waitForFrame: false });
    await waitForShape(page, PORTRAIT, 'the portrait layout');
    let shot = await waitForTallIntro(page);
    await saveShot(page, 'phone-intro');
    shot = await page.tapAndWait(inBox(tallButton('txtb_start')), TALL_WHOLE, 'the first question', shot);
    await saveShot(page, 'phone-question');
    const positions = spreadPositions();
    const turns = [];
    const turnAndBack = async (before, what) => {
      await page.turn(sideways(PHONES.iphone), LANDSCAPE);
      turns.push(await waitForShape(page, LANDSCAPE, `the landscape layout on ${what}`));
      await page.waitUntil((s) => s.variety([0, 0, LANDSCAPE.width, 30]) > 20, `something drawn sideways on ${what}`);
      await page.turn(PHONES.iphone, PORTRAIT);
      turns.push(await waitForShape(page, PORTRAIT, `the portrait layout on ${what}`));
      let diff;
      try {
        return await page.waitUntil((s) => (diff = s.compare(before, TALL_WHOLE)).farShare < 0.002,
                                    `${what} turned back`);
      } catch (e) {
        throw new Error(`${what} turned back differs: ${JSON.stringify(diff)}`);
      }
    };
    const turnAt = 3;
    for (let r = 0; r < turnAt; ++r)
      shot = await page.tapAndWait(inBox(tall.places.answers[r][positions[r]]), TALL_WHOLE, `row ${r + 2}`, shot);
    // The next row's answer under the lifted finger.
    const under = tall.places.answers[turnAt].find((a) => {
      const tapped = tall.places.answers[turnAt - 1][positions[turnAt - 1]];
      const y = (tapped.tap_top + tapped.tap_bottom) / 2;
      return a.tap_top <= y && y < a.tap_bottom;
    });
    if (under) notHovered(shot, under, 'txtb_vars', 'the answer under the finger');
    shot = await turnAndBack(shot, 'a question');
    check((await page.hash()) === '', 'an address before the result');
    const result = await tapToResult(page, positions, turnAt, shot, { review: 'phone-review' });
    await saveShot(page, 'phone-result');
    check((await page.hash()) === '#' + positions.join(','), `address ${await page.hash()}, tapped ${positions}`);
    const title = await page.title();
    check(title === expectedTitle(positions), `title "${title}", expected "${expectedTitle(positions)}"`);
    await turnAndBack(result, 'the result');
    check((await page.title()) === title, `the verdict changed on turning: ${await page.title()}`);
    console.log(`turns took ${turns.join(', ')} ms`);
    // The credits open and close by taps; the result comes back.
    const credits = await page.tapAndWait(inBox(tallButton('txtb_copy')), TALL_WHOLE, 'the credits', result);
    notHovered(credits, tallButton('txtb_nocopy'), 'txtb_nocopy', 'the credits button');
    await saveShot(page, 'phone-credits');
    const again = await page.tapAndWait(inBox(tallButton('txtb_nocopy')), TALL_WHOLE, 'the result again', credits);
    check(again.compare(result, TALL_WHOLE).farShare < 0.002, 'the result looks different after the credits');
    await page.tapAt(inBox(tallButton('txtb_exit')));
    await page.waitForSelector('#cq-exit');
    await saveShot(page, 'phone-exit');
    const link = await page.page.evaluate(() => {
      const r = document.getElementById('cq-restart').getBoundingClientRect();
      return { height: r.height, bottom: r.bottom, right: r.right, vw: innerWidth, vh: innerHeight };
    });
    check(link.height >= 32 && link.bottom <= link.vh && link.right <= link.vw, `the exit page's link: ${JSON.stringify(link)}`);
    check(page.errors.length === 0, `page errors: ${page.errors}`);
  },

  // On phones from the smallest on: the canvas covers at least 85 % of the screen held upright,
  // is drawn at the phone's density, body text advances 15 CSS pixels a line or more, and every
  // answer and button offers a target 32 CSS pixels tall; a tap 1 unit inside the edges of the
  // first answer's target takes it. Turned sideways, the page shows the landscape layout.
  async 'phone-measure'(browser, site) {
    const lineHeight = tall.dump.font.line_height;
    const body = ['txtb_vars', 'ScreenA', 'txt_aquestion', 'txt_aanswer', 'txt_acomment', 'txt_intro',
                  'txt_res_cap', 'txt_res_capA', 'txt_comm_A', 'txt_res_capB', 'txt_comm_B'];
    const targets = [...tall.places.answers.flat(), ...Object.values(tall.places.buttons)];
    for (const [name, phone] of Object.entries(PHONES)) {
      const page = await Page.open(browser, site.url, { viewport: phone, canvas: PORTRAIT, waitForFrame: false });
      await waitForShape(page, PORTRAIT, `the portrait layout on ${name}`);
      let shot = await waitForTallIntro(page);
      const box = await page.canvasBox();
      const device = await page.page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { width: c.width, height: c.height, ratio: devicePixelRatio };
      });
      const coverage = (box.width * box.height) / (phone.width * phone.height);
      const perUnit = box.height / PORTRAIT.height;
      const line = Math.min(...body.map((k) => Math.trunc(lineHeight * tall.dump.styles[k].primary.yscale))) * perUnit;
      const tap = Math.min(...targets.map((t) => t.tap_bottom - t.tap_top)) * perUnit;
      console.log(`${name} ${phone.width}x${phone.height}: canvas ${box.width}x${box.height} CSS px ` +
                  `(${device.width}x${device.height} device px), ${(coverage * 100).toFixed(1)} % of the screen, ` +
                  `body lines ${line.toFixed(1)} CSS px, tap targets ${tap.toFixed(1)} CSS px`);
      check(coverage >= 0.85, `${name}: the canvas covers ${(coverage * 100).toFixed(1)} %`);
      check(Math.abs(device.width - box.width * device.ratio) <= 1, `${name}: canvas drawn at ${device.width} for ${box.width} CSS px`);
      check(line >= 15, `${name}: body text advances ${line} CSS px a line`);
      check(tap >= 32, `${name}: a tap target is ${tap} CSS px tall`);
      if (name === 'small') {
        const first = tall.places.answers[0][0];
        shot = await page.tapAndWait(inBox(tallButton('txtb_start')), TALL_WHOLE, 'the first question', shot);
        // Just above the first answer's box nothing is there: the screen stays.
        await page.tapAt([first.x + 20, first.tap_top - 1]);
        await sleep(400);
        check((await page.shot()).compare(shot, TALL_WHOLE).farShare < 0.002, 'a tap above the first answer took it');
        shot = await page.tapAndWait(inBox(first, 'top'), TALL_WHOLE, 'the second question', shot);
        shot = await page.tapAndWait(inBox(tall.places.answers[1][0], 'bottom'), TALL_WHOLE, 'the third question', shot);
      }
      await page.turn(sideways(phone), LANDSCAPE);
      await waitForShape(page, LANDSCAPE, `the landscape layout on ${name} turned`);
      check(page.errors.length === 0, `page errors: ${page.errors}`);
      await page.close();
    }
  },

  // The program's dialog on a phone: it fits the screen, and its button can be tapped.
  async 'phone-missing'(browser) {
    const site = await siteWithout(path.join('intf_gfx', 'backgr_portrait.jpg'));
    const page = await Page.open(browser, site.url, { viewport: PHONES.iphone, canvas: PORTRAIT, waitForFrame: false });
    const dialog = await page.waitForDialog();
    check(dialog.text.includes('backgr_portrait.jpg'), `dialog text "${dialog.text}"`);
    await saveShot(page, 'phone-dialog');
    const fits = await page.page.evaluate(() => {
      const r = document.getElementById('cq-dialog').getBoundingClientRect();
      const b = document.querySelector('#cq-dialog button').getBoundingClientRect();
      return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, button: b.height,
               vw: innerWidth, vh: innerHeight };
    });
    check(fits.left >= 0 && fits.right <= fits.vw && fits.top >= 0 && fits.bottom <= fits.vh,
          `the dialog runs off the screen: ${JSON.stringify(fits)}`);
    check(fits.button >= 32, `the dialog's button is ${fits.button} CSS px tall`);
    const b = await page.page.$('#cq-dialog button');
    const r = await b.boundingBox();
    await page.page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
    await page.waitForSelector('#cq-exit');
    site.close();
  },
});

// ---------------------------------------------------------------------------------------------
// The page as people share and keep it: the result's share control, the creatures' preview cards
// as a crawler fetches them, the web app manifest, visits without a network, a new deployment.

// The program's questionnaire sets, in the order of settings.database_set.
const SET_NAMES = ['varden', 'tessor', 'kolm'];
const shippedSet = SET_NAMES[dump.settings.database_set];
// Those the content has (an author's questionnaire may have one).
const SETS_THERE = SET_NAMES.filter((s) => fs.existsSync(path.join(args.content, 'database', s)));

// Folders and servers of these cases, gone at the end.
const scratch = [];
function scratchFolder(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  scratch.push(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}
async function scratchServer(dir) {
  const server = await serve(dir);
  scratch.push(() => server.close());
  return server;
}

// A copy of the content whose configuration reads the set (its ready configuration of that name).
const setContents = {};
function contentOf(set) {
  if (!setContents[set]) {
    const dir = scratchFolder(`cq-${set}-`);
    fs.cpSync(args.content, dir, { recursive: true });
    // The configuration's own set needs no ready configuration (an author's may have none).
    const ready = path.join(dir, 'config', 'variants', `${set}.txt`);
    if (set !== shippedSet || fs.existsSync(ready)) fs.copyFileSync(ready, path.join(dir, 'config', 'config.txt'));
    setContents[set] = dir;
  }
  return setContents[set];
}
const toolAt = (root, ...words) =>
  JSON.parse(execFileSync(args.tool, ['--root', root, ...words], { encoding: 'utf8' }));

// The first answer set creaquiz-tool reach finds that makes some creature the best, and that
// creature; the verdict the title then shows.
function bestAnswers(root) {
  const positions = toolAt(root, 'reach', '--json').creatures.find((c) => Array.isArray(c.best)).best;
  const r = toolAt(root, 'score', ...positions.map(String));
  if (r.bestPercent + r.secondPercent < 100) r.bestPercent += 1;
  const best = toolAt(root, 'dump').creatures.find((c) => c.id === r.bestId);
  return { positions, id: r.bestId, title: `${best.name}, ${r.bestPercent}% \u2014 creaquiz` };
}

// A creature's text as its card carries it: one line, without the colour codes.
const cardText = (t) => (t || '').replace(/[\x01-\x08]/g, '').replace(/[ \t\r\n]+/g, ' ').replace(/^ | $/g, '');

// Plain HTTP, as a crawler asks: no browser, no script, no '#'.
function httpGet(url) {
  return new Promise((resolve, reject) => {
    require('http').get(url, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'] || '',
                                    body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// A page's <meta> tags: property or name, and content.
function metaTags(html) {
  const tags = {};
  for (const m of html.matchAll(/<meta\s+(?:property|name)="([^"]+)"\s+content="([^"]*)"\s*>/g)) {
    tags[m[1]] = m[2].replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>')
      .replace(/&amp;/g, '&');
  }
  return tags;
}

// Width and height of a JPEG, from its frame header; null for anything else.
function jpegSize(b) {
  if (b.length < 4 || b[0] !== 0xFF || b[1] !== 0xD8) return null;
  for (let i = 2; i + 9 < b.length; i += 2 + b.readUInt16BE(i + 2)) {
    if (b[i] !== 0xFF) return null;
    const m = b[i + 1];
    if (m >= 0xC0 && m <= 0xCF && m !== 0xC4 && m !== 0xC8 && m !== 0xCC) {
      return { width: b.readUInt16BE(i + 7), height: b.readUInt16BE(i + 5) };
    }
  }
  return null;
}

// Builds the site of a content folder with scripts/web-site.sh; its version.
function buildSite(content, dir, publicUrl) {
  return layOut(content, dir, publicUrl, ['ignore', 'pipe', 'pipe']).match(/\(version ([^)]+)\)/)[1];
}

// The site built from the content once more, served at an address of its own that its cards
// name (--public-url).
let publicSiteBuilt = null;
async function publicSite() {
  if (!publicSiteBuilt) {
    const dir = scratchFolder('cq-public-');
    const server = await scratchServer(dir);
    publicSiteBuilt = { ...server, dir, version: buildSite(args.content, dir, server.url) };
  }
  return publicSiteBuilt;
}

// navigator.share replaced by a recorder of what it is given (window.cqShared), or taken away.
const recordShares = (tab) => tab.evaluateOnNewDocument(() => {
  window.cqShared = [];
  Object.defineProperty(navigator, 'share', {
    configurable: true, value: async (data) => { window.cqShared.push(data); } });
});
const withoutShare = (tab) => tab.evaluateOnNewDocument(() => { delete Navigator.prototype.share; });

const SHARE = '::-p-aria([name="Поделиться результатом"][role="button"])';
async function boxes(page) {
  return page.page.evaluate(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    return { canvas: box(document.getElementById('canvas')), control: box(document.getElementById('cq-share-button')),
             vw: innerWidth, vh: innerHeight };
  });
}
// The control is on the screen and draws over nothing of the canvas.
function clearOfCanvas({ canvas: a, control: b, vw, vh }, where) {
  check(b.left >= 0 && b.top >= 0 && b.right <= vw && b.bottom <= vh, `${where}: the share control is off the screen: ${JSON.stringify(b)}`);
  check(b.top >= a.bottom || b.bottom <= a.top || b.left >= a.right || b.right <= a.left,
        `${where}: the share control covers the canvas: ${JSON.stringify({ a, b })}`);
}

// The service worker has taken the page over and keeps this build's program and files of the
// questionnaire the page opened, with the set's card pages.
async function keptOffline(page) {
  await page.page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const cache = await caches.open('creaquiz-' + cqBuild);
    const kept = (await cache.keys()).map((r) => new URL(r.url));
    const has = (file, version) => kept.some((u) => u.pathname.endsWith('/' + file) && (!version || u.search === '?v=' + cqBuild));
    return ['creaquiz.js', 'creaquiz.wasm', 'common.data', `set-${cqSet}.data`, `pics-${cqSet}.data`]
      .every((f) => has(f, true)) && has('') && kept.some((u) => u.pathname.includes(`/r/${cqSet}/`));
  }, { timeout: HANG_MS, polling: 250 });
}

// The keyboard from the intro to the result: Enter, a digit for every row, Enter through the
// review. Returns the positions answered.
async function keysToResult(page) {
  let shot = await page.waitForIntro(layout);
  shot = await page.keyAndWait('Enter', WHOLE, 'the first question', shot);
  const positions = spreadPositions();
  for (const [r, p] of positions.entries()) {
    shot = await page.keyAndWait(p === 9 ? '0' : String(p + 1), WHOLE, `the screen after row ${r + 1}`, shot);
  }
  for (let pages = 0; (await page.title()) === 'creaquiz'; ++pages) {
    check(pages <= rows, 'the review never reached the result');
    shot = await page.keyAndWait('Enter', WHOLE, `review page ${pages + 2} or the result`, shot);
  }
  return positions;
}

const where = (page) => page.page.evaluate(() => ({ path: location.pathname, hash: location.hash, href: location.href }));

Object.assign(cases, {
  // The result's control shares the verdict and an address that opens the result again: the
  // address of the best match's card, with the answers after '#'. It is a button the keyboard
  // reaches (Enter shares and does not reach the program), it shows only on the result, and it
  // draws over nothing of the canvas.
  async share(browser, site) {
    const best = bestAnswers(args.content);
    const intro = await Page.open(browser, site.url);
    await intro.waitForIntro(layout);
    check(await intro.page.$eval('#cq-share', (e) => e.hidden), 'the share control shows on the intro');
    await intro.close();

    const page = await Page.open(browser, `${site.url}#${best.positions.join(',')}`, { prepare: recordShares });
    await page.waitForTitle((t) => t === best.title, `the verdict "${best.title}"`);
    const control = await page.page.waitForSelector(SHARE, { visible: true, timeout: HANG_MS });
    check(await control.evaluate((e) => e.tagName === 'BUTTON'), 'the share control is no button');
    const at = await where(page);
    check(at.path === `/r/${shippedSet}/${best.id}.html` && at.hash === '#' + best.positions.join(','),
          `the result's address ${at.href}`);
    // The canvas is laid out around the control.
    await eventually(async () => clearOfCanvas(await boxes(page), 'a desktop window'));
    await saveShot(page, 'share');
    await control.focus();
    await page.page.keyboard.press('Enter');
    await page.page.keyboard.press('Space');
    await page.page.waitForFunction(() => window.cqShared.length >= 2, { timeout: HANG_MS }).catch(() => {});
    await control.click();
    await page.page.waitForFunction(() => window.cqShared.length >= 3, { timeout: HANG_MS }).catch(() => {});
    const shared = await page.page.evaluate(() => window.cqShared);
    check(shared.length === 3, `shared ${shared.length} times for Enter, Space and a click`);
    for (const s of shared) {
      check(s.title === best.title && s.url === at.href, `shared ${JSON.stringify(s)}, expected "${best.title}" and ${at.href}`);
    }
    check((await where(page)).href === at.href && (await page.title()) === best.title, 'a key on the share control reached the program');

    const again = await Page.open(browser, shared[0].url);
    await again.waitForTitle((t) => t === best.title, 'the shared result in a tab of its own');
    check((await where(again)).path === at.path, `the shared address opened at ${(await where(again)).path}`);
    await again.close();

    // A new run: the control goes, the address is the page's own again.
    await page.clickAndWait(layout.restart, WHOLE, 'the first question');
    check(await page.page.$eval('#cq-share', (e) => e.hidden), 'the share control stays on a question');
    const after = await where(page);
    check(after.path === '/' && after.hash === '', `the address after "again": ${after.href}`);
    check(page.errors.length === 0, `page errors: ${page.errors}`);
    check(page.missingFiles.length === 0, `files asked for where there are none: ${page.missingFiles}`);
  },

  // On a phone held upright the control sits below the canvas, which still covers most of the
  // screen, and a tap shares.
  async 'share-phone'(browser, site) {
    const best = bestAnswers(args.content);
    const page = await Page.open(browser, `${site.url}#${best.positions.join(',')}`,
                                 { viewport: PHONES.iphone, canvas: PORTRAIT, waitForFrame: false, prepare: recordShares });
    await page.waitForTitle((t) => t === best.title, `the verdict "${best.title}"`);
    await page.page.waitForSelector(SHARE, { visible: true, timeout: HANG_MS });
    await waitForShape(page, PORTRAIT, 'the portrait layout');
    const b = await eventually(async () => {
      const laid = await boxes(page);
      clearOfCanvas(laid, 'a phone');
      return laid;
    });
    const coverage = ((b.canvas.right - b.canvas.left) * (b.canvas.bottom - b.canvas.top)) / (b.vw * b.vh);
    check(coverage >= 0.85, `with the share control the canvas covers ${(coverage * 100).toFixed(1)} % of the phone`);
    check(b.control.bottom - b.control.top >= 32, `the share control is ${b.control.bottom - b.control.top} CSS px tall`);
    await saveShot(page, 'phone-share');
    await page.page.touchscreen.tap((b.control.left + b.control.right) / 2, (b.control.top + b.control.bottom) / 2);
    await page.page.waitForFunction(() => window.cqShared.length === 1, { timeout: HANG_MS });
    const [shared] = await page.page.evaluate(() => window.cqShared);
    check(shared.url === (await where(page)).href && shared.title === best.title, `shared ${JSON.stringify(shared)}`);
    check(page.errors.length === 0, `page errors: ${page.errors}`);
  },

  // Without Web Share the control copies the address and says so for a moment.
  async 'share-copy'(browser, site) {
    const best = bestAnswers(args.content);
    await browser.defaultBrowserContext().overridePermissions(
      new URL(site.url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await Page.open(browser, `${site.url}#${best.positions.join(',')}`, { prepare: withoutShare });
    await page.waitForTitle((t) => t === best.title, `the verdict "${best.title}"`);
    check(await page.page.evaluate(() => navigator.share === undefined), 'navigator.share is still there');
    const control = await page.page.waitForSelector(SHARE, { visible: true, timeout: HANG_MS });
    await control.click();
    const said = () => page.page.$eval('#cq-share-said', (e) => e.textContent);
    await page.page.waitForFunction(() => document.getElementById('cq-share-said').textContent !== '', { timeout: HANG_MS });
    check((await said()).includes('скопирована'), `the page said "${await said()}"`);
    const copied = await page.page.evaluate(() => navigator.clipboard.readText());
    check(copied === (await where(page)).href, `the clipboard holds "${copied}"`);
    await page.page.waitForFunction(() => document.getElementById('cq-share-said').textContent === '', { timeout: HANG_MS });
    check(page.errors.length === 0, `page errors: ${page.errors}`);
  },

  // Every creature's card as a crawler fetches it: the page itself with the creature's name and
  // short description as the program has them, its own address, and a picture of at least
  // 1200 x 630 that loads. A card's address opens like the page with the same '#': in its own
  // set without ?variant=, in the chosen one with it.
  async cards(browser) {
    const site = await publicSite();
    const pictures = [];
    for (const set of SETS_THERE) {
      const creatures = toolAt(contentOf(set), 'dump').creatures;
      check(creatures.length > 0, `no creatures in ${set}`);
      for (const c of creatures) {
        const url = `${site.url}r/${set}/${c.id}.html`;
        const got = await httpGet(url);
        check(got.status === 200 && got.type.startsWith('text/html'), `${url}: ${got.status} ${got.type}`);
        const html = got.body.toString('utf8');
        check(html.includes('<canvas id="canvas"'), `${url} is not the page`);
        const tags = metaTags(html);
        const expected = {
          'og:title': cardText(c.name), 'og:description': cardText(c.shortdesc), 'og:url': url,
          'og:locale': 'ru_RU', 'twitter:card': 'summary_large_image', 'twitter:title': cardText(c.name),
        };
        for (const [key, value] of Object.entries(expected)) {
          check(tags[key] === value, `${url}: ${key} "${tags[key]}", expected "${value}"`);
        }
        const image = tags['og:image'];
        check(image && image.startsWith(site.url) && tags['twitter:image'] === image, `${url}: og:image ${image}`);
        const picture = await httpGet(image);
        const size = picture.status === 200 && picture.type === 'image/jpeg' && jpegSize(picture.body);
        check(size && size.width >= 1200 && size.height >= 630, `${image}: ${picture.status} ${picture.type} ${JSON.stringify(size)}`);
        check(Number(tags['og:image:width']) === size.width && Number(tags['og:image:height']) === size.height,
              `${url}: og:image size ${tags['og:image:width']}x${tags['og:image:height']}, the picture's ${size.width}x${size.height}`);
        pictures.push(image);
      }
    }
    const tab = await browser.newPage();
    const decoded = await tab.evaluate((urls) => Promise.all(urls.map(async (u) => {
      const i = new Image();
      i.src = u;
      await i.decode();
      return [u, i.naturalWidth, i.naturalHeight];
    })), pictures);
    for (const [u, w, h] of decoded) check(w >= 1200 && h >= 630, `${u} decodes to ${w}x${h}`);
    await tab.close();
    if (args.screenshots) {
      fs.mkdirSync(args.screenshots, { recursive: true });
      const first = new URL(pictures[0]).pathname;
      fs.copyFileSync(path.join(site.dir, first), path.join(args.screenshots, `card-${path.basename(first)}`));
    }

    const other = SETS_THERE.find((s) => s !== shippedSet);
    if (!other) return; // a questionnaire of one set: no card of another set to open
    const best = bestAnswers(contentOf(other));
    const card = `${site.url}r/${other}/${best.id}.html`;
    const page = await Page.open(browser, `${card}#${best.positions.join(',')}`);
    await page.waitForTitle((t) => t === best.title, `the verdict "${best.title}" on ${other}'s card`);
    check(fetchedSets(page).join() === other, `${other}'s card fetched the sets ${fetchedSets(page)}`);
    check((await where(page)).path === new URL(card).pathname, `the card's address became ${(await where(page)).href}`);
    check(page.errors.length === 0, `page errors: ${page.errors}`);
    await page.close();
    const third = SETS_THERE.find((s) => s !== shippedSet && s !== other);
    if (!third) return;
    const chosen = await Page.open(browser, `${card}?variant=${third}`);
    await chosen.waitForIntro(layout);
    check(fetchedSets(chosen).join() === third, `?variant=${third} on a card fetched the sets ${fetchedSets(chosen)}`);
  },

  // The page as a page (language, title, description, theme colour, a line for browsers without
  // scripts) and its web app manifest: it parses, names icons that are there at the sizes it
  // says, and the browser finds the page installable.
  async manifest(browser, site) {
    const index = (await httpGet(site.url)).body.toString('utf8');
    const tags = metaTags(index);
    check(/<html lang="ru">/.test(index), 'the page says no language');
    check(/<title>[^<]{8,}<\/title>/.test(index), 'the page has no title of its own');
    check(tags.description && tags.description.length >= 40, `the page's description "${tags.description}"`);
    check(/^#[0-9a-f]{6}$/i.test(tags['theme-color']), `theme-color "${tags['theme-color']}"`);
    check(/<noscript>[^]*нужен JavaScript[^]*<\/noscript>/.test(index), 'no line for browsers without scripts');
    const link = index.match(/<link rel="manifest" href="([^"]+)">/);
    check(link, 'the page names no manifest');
    const manifestUrl = new URL(link[1], site.url);
    const got = await httpGet(manifestUrl);
    check(got.status === 200, `${manifestUrl}: ${got.status}`);
    const m = JSON.parse(got.body.toString('utf8'));
    check(m.name && m.short_name && m.short_name.length <= 12, `names "${m.name}", "${m.short_name}"`);
    check(m.lang === 'ru' && m.display === 'standalone', `lang ${m.lang}, display ${m.display}`);
    check(new URL(m.start_url, manifestUrl).href === site.url, `start_url ${m.start_url}`);
    for (const key of ['theme_color', 'background_color']) check(/^#[0-9a-f]{6}$/i.test(m[key]), `${key} "${m[key]}"`);
    for (const icon of m.icons) {
      const file = await httpGet(new URL(icon.src, manifestUrl));
      check(file.status === 200 && file.type === 'image/png' && icon.type === 'image/png', `${icon.src}: ${file.status} ${file.type}`);
      const png = PNG.sync.read(file.body);
      check(icon.sizes === `${png.width}x${png.height}`, `${icon.src} says ${icon.sizes}, is ${png.width}x${png.height}`);
    }
    const any = (size) => m.icons.some((i) => i.sizes === size && (i.purpose || 'any').split(' ').includes('any'));
    check(any('192x192') && any('512x512'), 'no icons of 192 and 512 pixels');
    check(m.icons.some((i) => (i.purpose || '').split(' ').includes('maskable')), 'no maskable icon');

    const page = await Page.open(browser, site.url);
    await page.waitForIntro(layout);
    await page.page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await page.page.createCDPSession();
    const app = await cdp.send('Page.getAppManifest');
    check(app.errors.length === 0, `the browser's reading of the manifest: ${JSON.stringify(app.errors)}`);
    const installable = await cdp.send('Page.getInstallabilityErrors');
    check(installable.installabilityErrors.length === 0, `not installable: ${JSON.stringify(installable.installabilityErrors)}`);
  },

  // One visit, then none of the network: the page reloads from the service worker's copy and
  // plays to the result; the result's card opens too.
  async offline(browser, site) {
    const page = await Page.open(browser, site.url);
    await page.waitForIntro(layout);
    await keptOffline(page);
    await page.page.setOfflineMode(true);
    await page.page.reload({ waitUntil: 'load' });
    check(await page.exists('#canvas'), 'the page does not load without a network');
    const positions = await keysToResult(page);
    const title = await page.title();
    check(title === expectedTitle(positions), `title "${title}" offline, expected "${expectedTitle(positions)}"`);
    const at = await where(page);
    check(at.path.startsWith(`/r/${shippedSet}/`), `the result's address offline: ${at.href}`);
    check(page.errors.length === 0 && page.missingFiles.length === 0, `offline: ${page.errors} ${page.missingFiles}`);
    const card = await Page.open(browser, at.href, { prepare: (tab) => tab.setOfflineMode(true) });
    await card.waitForTitle((t) => t === title, 'the card offline');
  },

  // A new deployment: a visitor of the first build gets the second build's page, program and
  // packages whole on the next visit; the first build's files are dropped, and a visit without
  // the network then still gets the second build.
  async versions(browser) {
    const first = await publicSite();
    const server = await scratchServer(first.dir);
    let page = await Page.open(browser, server.url);
    await page.waitForIntro(layout);
    await keptOffline(page);
    check((await page.page.evaluate(() => cqBuild)) === first.version, 'the first visit has another build');
    await page.close();

    // The second build: the same but for a creature's long description.
    const content = scratchFolder('cq-second-');
    fs.cpSync(args.content, content, { recursive: true });
    const base = path.join(content, 'database', shippedSet, 'creabase.txt');
    fs.writeFileSync(base, fs.readFileSync(base, 'latin1').replace('<longdesc> "', '<longdesc> "SECOND BUILD. '), 'latin1');
    const dir = scratchFolder('cq-second-site-');
    const second = buildSite(content, dir, server.url);
    check(second !== first.version, `both builds are ${second}`);
    server.serveFrom(dir);

    const readBase = (set) => new TextDecoder('windows-1251').decode(Module.FS.readFile(`/database/${set}/creabase.txt`));
    page = await Page.open(browser, server.url);
    await page.waitForIntro(layout);
    check((await page.page.evaluate(() => cqBuild)) === second, 'the next visit still has the first build');
    const program = page.requests.filter((u) => /\/(creaquiz\.(js|wasm)|common\.data|set-\w+\.data)\?/.test(u));
    check(program.length >= 4 && program.every((u) => u.endsWith('?v=' + second)), `files asked for: ${program}`);
    check((await page.page.evaluate(readBase, shippedSet)).includes('SECOND BUILD'), 'the packages are the first build\'s');
    await page.page.waitForFunction(async (v) => (await caches.keys()).join() === 'creaquiz-' + v, { timeout: HANG_MS, polling: 250 }, second);
    await keptOffline(page);
    await page.page.setOfflineMode(true);
    await page.page.reload({ waitUntil: 'load' });
    await page.waitForIntro(layout);
    check((await page.page.evaluate(() => cqBuild)) === second, 'offline, the page is the first build\'s');
    check((await page.page.evaluate(readBase, shippedSet)).includes('SECOND BUILD'), 'offline, the packages are the first build\'s');
    check(page.errors.length === 0, `page errors: ${page.errors}`);
  },
});

// ---------------------------------------------------------------------------------------------
// The page before its program is there: the first screen in HTML at once, a start pressed early,
// the pictures in the background, and a file that cannot come.

// What a text says on screen, paragraph by paragraph (as the page's HTML of it says it).
const shownParagraphs = (t) => (t || '').replace(/[\x01-\x08]/g, '').replace(/\t/g, ' ')
  .split(/[\r\n]/).map((l) => l.trim()).filter((l) => l);

// Holds the tab's requests for files whose path matches back: 'hold' until released, or
// answers them at once as a missing file ('missing') or a lost connection ('offline').
async function holdBack(tab, pattern, how = 'hold') {
  const control = { held: [], asked: [], how };
  // A first visit: no service worker of an earlier case answers in the network's place.
  await tab.setBypassServiceWorker(true);
  await tab.setRequestInterception(true);
  tab.on('request', (r) => {
    if (r.isInterceptResolutionHandled()) return;
    const file = new URL(r.url()).pathname;
    if (!pattern.test(file) || control.how === 'pass') {
      r.continue();
      return;
    }
    control.asked.push(file);
    if (control.how === 'hold') control.held.push(r);
    else if (control.how === 'missing') r.respond({ status: 404, body: '' });
    else r.abort('internetdisconnected');
  });
  control.release = () => {
    control.how = 'pass';
    for (const r of control.held.splice(0)) r.continue();
  };
  return control;
}

// The first screen's box and what it says, as the browser shows it.
function earlyScreen(page) {
  return page.page.evaluate(() => {
    const screen = [...document.querySelectorAll('.cq-early-screen')]
      .find((e) => getComputedStyle(e).display !== 'none');
    if (!screen) return null;
    const r = screen.getBoundingClientRect();
    const start = screen.querySelector('.cq-early-start');
    return {
      layout: screen.dataset.layout, box: { x: r.x, y: r.y, width: r.width, height: r.height },
      caption: screen.querySelector('.cq-early-caption').textContent,
      heading: screen.querySelector('.cq-early-text h2')?.textContent || null,
      paragraphs: [...screen.querySelectorAll('.cq-early-text p')].map((p) => p.textContent),
      start: start ? start.textContent : null,
      loading: document.getElementById('cq-loading')?.textContent || '',
    };
  });
}

const escapeHtml = (t) => t.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;');
const sameBox = (a, b) => ['x', 'y', 'width', 'height'].every((k) => Math.abs(a[k] - b[k]) <= 1.5);

Object.assign(cases, {
  // Before the program has come, the page already shows the intro as the configuration has it,
  // where the program will draw it, with how far the loading has come; the program's first frame
  // then takes the very same box. Landscape on a desktop, upright on a phone.
  async 'early-text'(browser, site) {
    const intro = {
      caption: shownParagraphs(dump.styles.wincaption.text).join(' '),
      paragraphs: shownParagraphs(dump.styles.txt_intro.text),
      start: shownParagraphs(dump.styles.txtb_start.text).join(' '),
    };
    for (const [viewport, canvas, shape] of [[null, LANDSCAPE, 'landscape'], [PHONES.iphone, PORTRAIT, 'portrait']]) {
      let control;
      const page = await Page.open(browser, site.url, {
        viewport, canvas, waitForFrame: false,
        prepare: async (tab) => { control = await holdBack(tab, /\/creaquiz\.wasm$/); },
      });
      const early = await eventually(async () => {
        const e = await earlyScreen(page);
        // Everything but the held-back program has come.
        check(e && /[1-9]\d*\u00a0%/.test(e.loading) && control.held.length === 1, `the first screen: ${JSON.stringify(e)}`);
        return e;
      });
      check(early.layout === shape, `${shape}: the first screen is the ${early.layout} one`);
      check(early.caption === intro.caption, `${shape}: caption "${early.caption}", expected "${intro.caption}"`);
      check(JSON.stringify(early.paragraphs) === JSON.stringify(intro.paragraphs),
            `${shape}: the intro says ${JSON.stringify(early.paragraphs)}, expected ${JSON.stringify(intro.paragraphs)}`);
      check(early.start === intro.start, `${shape}: the start button reads "${early.start}"`);
      const percent = Number(early.loading.match(/(\d+)\u00a0%/)[1]);
      check(percent > 0 && percent < 100, `${shape}: loading at ${percent} % while the program is held back`);
      check(!page.requests.some((u) => /\/pics-\w+\.data/.test(u)), `${shape}: the pictures were asked for before the first frame`);
      await saveShot(page, shape === 'portrait' ? 'phone-early' : 'early');
      control.release();
      await page.waitForProgram();
      const box = await page.canvasBox();
      check(sameBox(box, early.box), `${shape}: the canvas ${JSON.stringify(box)} is not where the first screen was ${JSON.stringify(early.box)}`);
      if (shape === 'portrait') await waitForTallIntro(page);
      else await page.waitForIntro(layout);
      check(!(await page.exists('#cq-early')) && !(await page.exists('#cq-loading')), `${shape}: the first screen stays`);
      await eventually(async () => check(page.requests.some((u) => /\/pics-\w+\.data/.test(u)), 'the pictures are never asked for'));
      check(page.errors.length === 0, `${shape}: page errors: ${page.errors}`);
      await page.close();
    }
    // As the server sends it, without a script: the intro in the page, each card's creature in
    // its page.
    const index = (await httpGet(site.url)).body.toString();
    for (const text of [intro.caption, ...intro.paragraphs, intro.start]) {
      check(index.includes(escapeHtml(text)), `index.html lacks "${text}"`);
    }
    const creature = dump.creatures[0];
    const card = (await httpGet(`${site.url}r/${shippedSet}/${creature.id}.html`)).body.toString();
    const early = card.slice(card.indexOf('<div id="cq-early"'));
    for (const text of [cardText(creature.name), cardText(creature.shortdesc)]) {
      check(early.includes(escapeHtml(text)), `the card of ${creature.id} does not show "${text}" at once`);
    }
  },

  // The start button pressed before the program is there: the program, once there, starts the
  // questionnaire as if its own button had been pressed.
  async 'early-tap'(browser, site) {
    for (const [viewport, canvas] of [[null, LANDSCAPE], [PHONES.iphone, PORTRAIT]]) {
      let control;
      const page = await Page.open(browser, site.url, {
        viewport, canvas, waitForFrame: false,
        prepare: async (tab) => {
          control = await holdBack(tab, /\/creaquiz\.wasm$/);
          // The screens the program says it shows, in order.
          await tab.evaluateOnNewDocument(() => document.addEventListener('cq-screen',
            (e) => (window.cqShown = window.cqShown || []).push(e.detail.screen)));
        },
      });
      await eventually(async () => check(control.held.length === 1 && (await earlyScreen(page)), 'the first screen'));
      const start = await page.page.evaluateHandle(() => [...document.querySelectorAll('.cq-early-start')]
        .find((b) => b.getBoundingClientRect().width > 0));
      if (viewport) await start.tap();
      else await start.click();
      check(/Начинаем/.test((await earlyScreen(page)).loading), 'the loading line does not say the start is kept');
      control.release();
      await page.page.waitForFunction(() => (window.cqShown || []).includes('question'), { timeout: HANG_MS, polling: 100 });
      const shown = await page.page.evaluate(() => window.cqShown);
      check(shown[0] === 'intro' && shown[1] === 'question', `the screens shown: ${shown}`);
      check(page.errors.length === 0, `page errors: ${page.errors}`);
      await page.close();
    }
  },

  // The creatures' pictures come after the program: a result opened from its address waits for
  // them, the page answering meanwhile, and shows them once they are there; without them (a
  // missing file) the result comes all the same.
  async 'early-pictures'(browser, site) {
    const best = bestAnswers(args.content);
    for (const how of ['hold', 'missing']) {
      let control;
      const page = await Page.open(browser, `${site.url}#${best.positions.join(',')}`, {
        waitForFrame: false, prepare: async (tab) => { control = await holdBack(tab, /\/pics-\w+\.data$/, how); },
      });
      if (how === 'hold') {
        await eventually(async () => check(control.held.length === 1 && !(await page.exists('#cq-loading')), 'the program started'));
        // It waits: no result, the page still answering.
        await sleep(1000);
        check((await page.title()) !== best.title, 'the result came before its pictures');
        check((await page.page.evaluate(() => 6 * 7)) === 42, 'the page does not answer');
        control.release();
      }
      await page.waitForTitle((t) => t === best.title, `the verdict "${best.title}" (${how})`);
      await page.waitForProgram();
      const shot = await page.waitForStill(WHOLE);
      if (how === 'hold') check(shot.variety(picture) > 20, 'no picture on the result');
      check(page.errors.length === 0, `${how}: page errors: ${page.errors}`);
      await page.close();
    }
  },

  // A file of the first screen that cannot come: a line that says which and why, and a button
  // that tries again, which then starts the program.
  async 'early-failure'(browser, site) {
    for (const [pattern, how, says] of [[/\/creaquiz\.wasm$/, 'missing', /creaquiz\.wasm: 404/],
                                        [/\/set-\w+\.data$/, 'offline', /set-\w+\.data/]]) {
      let control;
      const page = await Page.open(browser, site.url, {
        waitForFrame: false, prepare: async (tab) => { control = await holdBack(tab, pattern, how); },
      });
      await page.page.waitForSelector('#cq-loading.cq-failed', { timeout: HANG_MS });
      const line = await page.page.$eval('#cq-loading', (e) => e.textContent);
      check(says.test(line) && /Не удалось загрузить/.test(line), `${how}: the line says "${line}"`);
      const retry = await page.page.$('::-p-aria([name="Повторить"][role="button"])');
      check(retry, `${how}: no button to try again`);
      control.how = 'pass';
      await Promise.all([page.page.waitForNavigation({ waitUntil: 'load' }), retry.click()]);
      await page.waitForIntro(layout);
      await page.close();
    }
  },
});

(async () => {
  if (caseNames.length === 0 || !caseNames.every((n) => cases[n])) {
    console.error(`usage: page_test.js --site DIR --tool PATH --content DIR CASE...; cases: ${Object.keys(cases)}`);
    process.exit(2);
  }
  const site = await serve(args.site);
  const browser = await launch();
  const failed = [];
  try {
    for (const name of caseNames) {
      const t0 = Date.now();
      try {
        await cases[name](browser, site);
        console.log(`${name}: passed (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      } catch (e) {
        console.error(`${name}: FAILED: ${e.stack || e}`);
        failed.push(name);
      }
      // What a case left open goes, so the next one starts on a quiet browser.
      for (const p of await browser.pages()) await p.close().catch(() => {});
    }
  } finally {
    await browser.close();
    site.close();
    for (const clean of scratch) clean();
  }
  if (caseNames.length > 1) console.log(failed.length ? `failed: ${failed.join(' ')}` : 'all passed');
  process.exit(failed.length ? 1 : 0);
})();

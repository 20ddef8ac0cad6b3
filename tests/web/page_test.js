#!/usr/bin/env node
// The page in headless Chromium (Debian's), driven by puppeteer-core, served from a folder of
// static files on 127.0.0.1 by a small server of the test's own. Every check is on what a
// person sees: screenshots of the page, its address, its title, its dialogs.
//
// Usage: page_test.js --site DIR --tool CREAQUIZ_TOOL --content DIR CASE
//        [--desktop-shot PNG --out DIR] [--screenshots DIR]
// Cases: first-frame, play, keys, shared, fragments, exit, missing, variant, input, desktop.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { Page, serve, launch, canvasPoint, WHOLE, sleep } = require('./page_support');

const args = { screenshots: null };
const positional = [];
for (let i = 2; i < process.argv.length; ++i) {
  const a = process.argv[i];
  if (a.startsWith('--')) args[a.slice(2)] = process.argv[++i];
  else positional.push(a);
}
const caseName = positional[0];

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// What creaquiz-tool says of the content: layout, rows, creatures, and the scoring itself.
function tool(...words) {
  return JSON.parse(execFileSync(args.tool, ['--root', args.content, ...words], { encoding: 'utf8' }));
}
const dump = tool('dump');
const rows = dump.question_table.length;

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

async function saveShot(page, name) {
  if (!args.screenshots) return;
  fs.mkdirSync(args.screenshots, { recursive: true });
  fs.writeFileSync(path.join(args.screenshots, `web-${name}.png`), await page.png());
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
  const terminal = intro.mean(picture);
  for (let pages = 0; dump.settings.analyse_answers; ++pages) {
    check(pages <= rows, 'the review never reached the result');
    if (shot.distance(shot.mean(picture), terminal) > 20) break;
    let button = layout.more;
    const [rx, ry] = layout.result;
    if (shot.variety([rx, ry, rx + 40, ry + 10]) > 2) button = layout.result;
    shot = await page.clickAndWait(button, WHOLE, `review page ${pages + 2} or the result`, shot);
  }
  await sleep(300);
  return page.shot();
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
      await sleep(500);
      const shot = await page.shot();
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
    const content = fs.mkdtempSync(path.join(os.tmpdir(), 'cq-missing-'));
    fs.cpSync(args.content, content, { recursive: true });
    fs.rmSync(path.join(content, 'intf_gfx', 'backgr.jpg'));
    const siteDir = path.join(content, 'site');
    execFileSync('bash', [path.join(__dirname, '..', '..', 'scripts', 'web-site.sh'), content, siteDir],
                 { stdio: 'ignore' });
    const site = await serve(siteDir);
    const page = await Page.open(browser, site.url, { waitForFrame: false });
    const dialog = await page.waitForDialog();
    check(dialog.title === 'Error', `dialog title "${dialog.title}"`);
    check(dialog.text.startsWith('Resource loading problem'), `dialog text "${dialog.text}"`);
    await sleep(500);
    check(!(await page.exists('#cq-exit')), 'the program went on without waiting for the dialog');
    await page.answerDialog();
    await page.waitForSelector('#cq-exit');
    site.close();
    fs.rmSync(content, { recursive: true });
  },

  // ?variant= chooses the configuration, and only that set's files are fetched.
  async variant(browser, site) {
    for (const [variant, set] of [['tessor', 'tessor'], ['kolm', 'kolm'], ['alt_varden', 'varden'],
                                  [null, 'varden'], ['../../etc', 'varden']]) {
      const url = variant === null ? site.url : `${site.url}?variant=${variant}`;
      const page = await Page.open(browser, url);
      await page.waitForIntro(layout);
      const sets = page.requests.filter((u) => /set-\w+\.data$/.test(u)).map((u) => u.match(/set-(\w+)\.data$/)[1]);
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
      await sleep(300);
      const box = await page.canvasBox();
      check(Math.abs(box.width / box.height - 640 / 352) < 0.01, `canvas ${box.width}x${box.height} in ${w}x${h}`);
      check(box.width === w || box.height === h, `canvas ${box.width}x${box.height} does not fill ${w}x${h}`);
      check(Math.abs(box.x + box.width / 2 - w / 2) <= 1 && Math.abs(box.y + box.height / 2 - h / 2) <= 1,
            `canvas at ${box.x},${box.y} not centred in ${w}x${h}`);
    }
    await page.resize(1280, 704);
    await sleep(300);
    const again = await page.shot();
    check(again.compare(intro, WHOLE).farShare < 0.01, 'the intro looks different after the resizes');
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

(async () => {
  if (!cases[caseName]) {
    console.error(`usage: page_test.js --site DIR --tool PATH --content DIR CASE; cases: ${Object.keys(cases)}`);
    process.exit(2);
  }
  const site = await serve(args.site);
  const browser = await launch();
  let status = 0;
  try {
    await cases[caseName](browser, site);
    console.log(`${caseName}: passed`);
  } catch (e) {
    console.error(`${caseName}: FAILED: ${e.stack || e}`);
    status = 1;
  } finally {
    await browser.close();
    site.close();
  }
  process.exit(status);
})();

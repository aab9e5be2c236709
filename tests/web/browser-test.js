'use strict';
// The web build in a real browser: headless Chromium (drawing WebGL 2 on the processor) opens
// the served page on the loopback and is driven over its debugging pipe, as a player's phone
// would be: the page's console is read for the game's drive steps and round lines, pictures
// are taken of what it draws, and the menu is tapped with touch events.
//
//   node browser-test.js --url URL --shots DIR [--measure]
//
// URL serves the page and its configuration from one origin (tools/setup/run-web.sh and
// tools/setup/run-tests.sh start that server). With --measure it also reports the figures of
// the page (first menu frame, frames per second of a fight, a timed round without a screen).
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');

const argv = process.argv.slice(2);
// The value after `name` on the command line.
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : undefined;
};
const baseUrl = option('--url');
const shots = option('--shots') || 'build/shots/web';
const measure = argv.includes('--measure');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
if (!baseUrl && require.main === module) {
  console.error('usage: node browser-test.js --url URL --shots DIR [--measure]');
  process.exit(2);
}
if (require.main === module) fs.mkdirSync(shots, { recursive: true });

// The DevTools protocol over the pipe Chromium opens on its descriptors 3 and 4: one JSON
// message after another, each ended by a zero byte.
class Browser {
  // Sound waits for the player's first touch, as on a phone's browser, unless `autoplay` says
  // otherwise (a mini-game's host plays at once).
  constructor(profile, autoplay = 'document-user-activation-required') {
    this.proc = spawn(chromium, [
      '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--window-size=1280,720', '--no-first-run',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      `--autoplay-policy=${autoplay}`, 'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.proc.stderr.on('data', () => {});
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffered = '';
    this.proc.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        if (message.id && this.pending.has(message.id)) {
          const { resolve, reject } = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) reject(new Error(JSON.stringify(message.error)));
          else resolve(message.result);
        } else {
          for (const l of this.listeners) l(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.proc.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }
  async close() {
    const exited = new Promise((r) => (this.proc.exitCode !== null ? r() : this.proc.once('exit', r)));
    try { await Promise.race([this.send('Browser.close'), sleep(3000)]); } catch (e) { /* already gone */ }
    if (await Promise.race([exited.then(() => true), sleep(5000).then(() => false)])) return;
    this.proc.kill('SIGKILL');
    await exited;
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One tab with its console lines; `base` is the address the queries of go() go to.
class Page {
  static async open(browser, base = baseUrl) {
    const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(browser, sessionId, base);
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        const line = m.params.args.map((a) => (a.value !== undefined ? a.value : a.description)).join(' ');
        page.lines.push(line);
        page.times.push(Date.now());
        if (process.env.ARENA_BROWSER_VERBOSE) console.log('  page: ' + line.slice(0, 300));
      }
      else if (m.method === 'Runtime.exceptionThrown')
        page.lines.push('exception: ' + m.params.exceptionDetails.text + ' ' +
                        ((m.params.exceptionDetails.exception || {}).description || ''));
    });
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 720, deviceScaleFactor: 1, mobile: false });
    // A phone's screen: the page gets touch events and reports touch points.
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return page;
  }
  constructor(browser, sessionId, base) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.base = base;
    this.lines = [];
    this.times = [];
    this.seen = 0;
  }
  send(method, params) { return this.browser.send(method, params, this.sessionId); }
  async go(query) {
    this.lines = [];
    this.times = [];
    this.seen = 0;
    this.openedAt = Date.now();
    await this.send('Page.navigate', { url: this.base + query });
  }
  // The first console line after the last one waited for that matches, within `seconds`.
  async waitFor(pattern, seconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      for (let i = this.seen; i < this.lines.length; ++i) {
        const m = pattern.exec(this.lines[i]);
        if (m) {
          this.seen = i + 1;
          return m;
        }
        if (/arena exited with status [1-9]|arena (page|package) failed: |exception: /.test(this.lines[i]) && !pattern.test(this.lines[i]))
          throw new Error('the page said: ' + this.lines[i]);
      }
      if (Date.now() > until) throw new Error(`no console line like ${pattern} within ${seconds} s`);
      await sleep(50);
    }
  }
  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    const bytes = Buffer.from(data, 'base64');
    fs.writeFileSync(file, bytes);
    return bytes;
  }
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    return r.result.value;
  }
  // A finger down and up on a point of the game's screen (drawable pixels from the top left).
  async tap(x, y, screenW, screenH) {
    const box = await this.evaluate(
      '(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()');
    const point = { x: box[0] + x * box[2] / screenW, y: box[1] + y * box[3] / screenH, id: 1 };
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await sleep(80);
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
}

// How many different colours a PNG shows, from a sample of its pixels: a blank page has one.
function coloursIn(png) {
  let at = 8;
  let width = 0, height = 0, type = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const kind = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); type = body[9]; }
    if (kind === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + p) & 0xff;
    }
    rows.push(line);
    previous = line;
  }
  const colours = new Set();
  for (let y = 0; y < height; y += 7)
    for (let x = 0; x < width; x += 7) {
      const i = x * channels;
      colours.add((rows[y][i] << 16) | (rows[y][i + 1] << 8) | rows[y][i + 2]);
    }
  return colours.size;
}

// A test's checks, each named, timed and counted, and the figures it measured; finish() prints
// the figures and the count under `name` and ends the process, failed if a check failed.
function checkList(name) {
  const results = [];
  const figures = [];
  const check = async (title, body) => {
    const started = Date.now();
    try {
      await body();
      results.push(true);
      console.log(`[ PASS ] ${title} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      results.push(false);
      console.log(`[ FAIL ] ${title}: ${e.message}`);
    }
  };
  const finish = () => {
    for (const f of figures) console.log('figure: ' + f);
    const passed = results.filter(Boolean).length;
    console.log(`${name}: ${passed} passed, ${results.length - passed} failed`);
    process.exit(passed === results.length ? 0 : 1);
  };
  return { check, figures, finish };
}
const { check, figures, finish } = checkList('browser');

async function main() {
  const profile = fs.mkdtempSync(path.join(require('os').tmpdir(), 'arena-browser-'));
  const browser = new Browser(profile);
  const page = await Page.open(browser);
  const tapAt = async (m) => page.tap(Number(m[1]), Number(m[2]), Number(m[3]), Number(m[4]));
  const located = /Drive: \S+ is at (\d+),(\d+) of (\d+)x(\d+) from the top left/;

  await check('the menu is drawn, its sound starts on the first touch, and tapping it reaches the matching scene', async () => {
    await page.go('?seed=42&drive=touch-menu.drive');
    await page.waitFor(/Scene FrameStart loaded/, 60);
    // The first frame of the menu that is drawn; the game starts before its window opens.
    await page.waitFor(/arena page: the menu is shown/, 30);
    if (measure) {
      const at = (pattern) => page.times[page.lines.findIndex((l) => pattern.test(l))] - page.openedAt;
      figures.push(`first menu frame after the page was opened: ${at(/arena page: the menu is shown/)} ms ` +
                   `(page script ${at(/arena page: starting/)} ms, program compiled ${at(/the program is loaded and compiled/)} ms, ` +
                   `program running ${at(/arena starting in the page/)} ms, ` +
                   `boot scene ${at(/Scene Boot loaded/)} ms, menu scene ${at(/Scene FrameStart loaded/)} ms, ` +
                   `window ${at(/Renderer ready/)} ms)`);
    }
    await page.waitFor(/Drive line \d+ done: wait-frames/, 30);
    const colours = coloursIn(await page.screenshot(path.join(shots, 'menu.png')));
    if (colours < 50) throw new Error(`the menu's picture shows only ${colours} colours`);
    const before = await page.evaluate('window.arenaSoundStates().join()');
    if (before !== 'suspended') throw new Error(`the sound is "${before}" before any touch`);
    await tapAt(await page.waitFor(located, 30));
    await sleep(300);
    const after = await page.evaluate('window.arenaSoundStates().join()');
    if (after !== 'running') throw new Error(`the sound is "${after}" after the first touch`);
    await tapAt(await page.waitFor(located, 30));
    await page.waitFor(/Drive line \d+ done: wait-scene FrameMatching/, 30);
    await page.waitFor(/arena exited with status 0/, 30);
  });

  // Two rounds: a last-standing one may end at the player's first fall, before any blow of
  // its own; a timed round of two minutes is a fight whatever the seed.
  let paid = 0;
  await check('seeded rounds without a screen play to their end with damage dealt', async () => {
    await page.go('?headless&autoplay=2&seed=42');
    const line = (n) => new RegExp(`Round ${n}: mode \\S+, place \\d+ of \\d+, damage (\\d+), kills \\d+, coins (\\d+)`);
    const first = await page.waitFor(line(1), 240);
    const second = await page.waitFor(line(2), 240);
    if (Number(second[1]) <= 0) throw new Error('no damage in ' + second[0]);
    paid = Number(first[2]) + Number(second[2]);
    await page.waitFor(/arena exited with status 0/, 60);
  });

  await check('the saved record is still in the page after a reload, whatever key a link names', async () => {
    if (!paid) throw new Error('no round was played before');
    // A link that names another script key is not followed.
    await page.go('?set=ScriptPublicKey=AAAA&drive=record.drive');
    await page.waitFor(/the script key is not taken from the address/, 10);
    const m = await page.waitFor(/Drive: stored IOPlayerData (\{.*\})/, 60);
    const record = JSON.parse(m[1]);
    const rounds = (record.CombatRecordData || {}).RoundCount;
    if (rounds !== 2) throw new Error(`RoundCount is ${rounds}`);
    if (record.Coin !== paid) throw new Error(`Coin is ${record.Coin}, the rounds paid ${paid}`);
    await page.waitFor(/arena exited with status 0/, 30);
  });

  await check('a fight is drawn', async () => {
    await page.go('?autoplay=1&seed=7');
    await page.waitFor(/Drive line \d+ done: wait-scene FrameGame/, 90);
    await sleep(6000);
    if (measure) {
      const fps = await page.evaluate(`new Promise((done) => { let n = 0; const start = performance.now();
        const tick = () => { ++n; if (performance.now() - start < 5000) requestAnimationFrame(tick);
                             else done(n * 1000 / (performance.now() - start)); }; requestAnimationFrame(tick); })`);
      figures.push(`frames per second of a fight at 1280x720: ${fps.toFixed(1)}`);
    }
    const colours = coloursIn(await page.screenshot(path.join(shots, 'fight.png')));
    if (colours < 50) throw new Error(`the fight's picture shows only ${colours} colours`);
  });

  await check('a second page of the game does not start while the first one plays', async () => {
    await page.go('?seed=3');
    await page.waitFor(/Scene FrameStart loaded/, 60);
    const second = await Page.open(browser);
    await second.go('?seed=4');
    await second.waitFor(/arena page failed: 游戏已在另一个页面中运行/, 30);
    if (second.lines.some((l) => /arena page: starting/.test(l))) throw new Error('the second page started the game');
    await second.send('Page.close');
  });

  await check('a start that cannot reach its configuration says so on the page', async () => {
    // Nothing listens on the loopback's discard port: every download is refused at once.
    await page.go('?server=http://127.0.0.1:9/');
    // The cover names each error as it comes (a script that did not arrive may come first), and
    // ends on the configuration's.
    const said = /启动遇到问题\n.*did not arrive|启动遇到问题\n.*127\.0\.0\.1:9/;
    const until = Date.now() + 30000;
    let shown = '';
    while (Date.now() < until && !said.test(shown)) {
      await sleep(200);
      shown = await page.evaluate('document.getElementById("cover").style.display + " " + document.getElementById("status").textContent');
    }
    if (!/^ /.test(shown) && !/^flex/.test(shown)) throw new Error('the cover is gone: ' + shown);
    if (!said.test(shown)) throw new Error('the page shows: ' + shown);
    await page.screenshot(path.join(shots, 'no-server.png'));
  });

  if (measure)
    await check('a timed round without a screen (figure)', async () => {
      await page.go('?headless&seed=42&drive=timed_round.drive');
      await page.waitFor(/Drive line \d+ done: wait-scene FrameGame/, 60);
      const started = Date.now();
      await page.waitFor(/Drive line \d+ done: wait-scene FrameEnd/, 600);
      figures.push(`a timed 120 s round without a screen: ${((Date.now() - started) / 1000).toFixed(2)} s`);
    });

  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  finish();
}

module.exports = { Browser, Page, coloursIn, checkList, option, argv };
if (require.main === module)
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });

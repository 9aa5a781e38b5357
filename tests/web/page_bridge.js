// Headless Chromium for the page tests, driven over standard input: one JSON
// request a line in, one JSON reply a line out. The Python side (page_game.py)
// plays the game through it as a person would.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const readline = require('readline');
const puppeteer = require('puppeteer-core');

let browser = null;
let page = null;
let profile = null;
let navigations = 0;  // of the page's main frame, reloads included
const trace = [];   // console.log lines: the game's trace
const errors = [];  // everything else the page reported

const requests = {
  async open({ url, width, height, touch }) {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'torvel-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage',
                  '--user-data-dir=' + profile];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({
      executablePath: process.env.TORVEL_CHROMIUM || '/usr/bin/chromium', headless: true, args,
      defaultViewport: { width, height, hasTouch: !!touch, isMobile: !!touch } });
    page = (await browser.pages())[0] || await browser.newPage();
    page.on('console', (message) => {
      if (message.type() === 'log') trace.push(message.text());
      else errors.push(message.type() + ': ' + message.text());
    });
    page.on('pageerror', (error) => errors.push('page error: ' + error.message));
    page.on('framenavigated', (frame) => { if (frame === page.mainFrame()) navigations += 1; });
    const started = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    return { loadedMs: Date.now() - started, startedAt: started };
  },
  // As the browser's own reload does: through the page's service worker,
  // which DevTools' reload would pass by.
  async reload() {
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.evaluate(() => location.reload())]);
    return {};
  },
  async goto({ url }) { await page.goto(url, { waitUntil: 'load' }); return {}; },
  async navigations() { return { count: navigations }; },
  // A phone turned the other way, or any other window size.
  async viewport({ width, height, touch }) {
    await page.setViewport({ width, height, hasTouch: !!touch, isMobile: !!touch, isLandscape: width > height });
    return {};
  },
  async media({ features }) { await page.emulateMediaFeatures(features); return {}; },
  // What Chromium says keeps the page from being installed.
  async installability() {
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    await session.detach();
    return { errors: installabilityErrors.map((e) => e.errorId + ' ' + JSON.stringify(e.errorArguments)) };
  },
  async accessibility() { return { tree: await page.accessibility.snapshot({ interestingOnly: false }) }; },
  async offline({ on }) { await page.setOfflineMode(!!on); return {}; },
  async trace({ from }) { return { lines: trace.slice(from || 0) }; },
  async errors() { return { lines: errors }; },
  async key({ name, down }) {
    if (down) await page.keyboard.down(name); else await page.keyboard.up(name);
    return {};
  },
  // Down and up with nothing between: quicker than any finger.
  async press({ name }) { await page.keyboard.press(name); return {}; },
  async mouse({ x, y, button }) {
    await page.mouse.move(x, y);
    if (button === 'down') await page.mouse.down();
    if (button === 'up') await page.mouse.up();
    return {};
  },
  async tap({ x, y }) { await page.touchscreen.tap(x, y); return {}; },
  // The canvas's pixels as RGB, top row first, base64.
  async frame() {
    const picture = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const rgb = new Uint8Array(rgba.length / 4 * 3);
      for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
        rgb[j] = rgba[i]; rgb[j + 1] = rgba[i + 1]; rgb[j + 2] = rgba[i + 2];
      }
      let text = '';
      for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
      return { width: canvas.width, height: canvas.height, rgb: btoa(text) };
    });
    return picture;
  },
  // CPU seconds the browser's renderer processes have used so far.
  async cpu() {
    const session = await browser.target().createCDPSession();
    const { processInfo } = await session.send('SystemInfo.getProcessInfo');
    await session.detach();
    return { seconds: processInfo.filter((p) => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0) };
  },
  async evaluate({ expression }) { return { value: await page.evaluate(expression) }; },
  async close() {
    if (browser) await browser.close();
    browser = null;
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
    return {};
  },
};

const lines = readline.createInterface({ input: process.stdin });
let queue = Promise.resolve();
lines.on('line', (line) => {
  queue = queue.then(async () => {
    const request = JSON.parse(line);
    let reply;
    try {
      reply = Object.assign({ ok: true }, await requests[request.op](request));
    } catch (error) {
      reply = { ok: false, error: String(error && error.stack || error) };
    }
    process.stdout.write(JSON.stringify(reply) + '\n');
  });
});
lines.on('close', () => { queue.then(() => requests.close()).then(() => process.exit(0)); });

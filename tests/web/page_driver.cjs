// Drives the web build's page in headless chromium (puppeteer-core on NODE_PATH): the game's own
// static server on the loopback address, a phone-sized touch screen with the browser's own sound
// policy (sound only after a tap), and the game's state and buttons read through the page's own
// functions (pre.js). Shared by the smoke test and the frame bench.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/web_server.cjs');

// A phone of 412×915 CSS pixels at 2.625 device pixels each (the canvas caps that ratio).
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625 };
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Runs fn(...args) in the page and gives its value. Unlike puppeteer's evaluate this is not a user
// gesture, so reading the page never counts as the tap that lets sound start.
const sessions = new WeakMap();
async function peek(p, fn, ...args) {
  if (!sessions.has(p)) sessions.set(p, await p.createCDPSession());
  const r = await sessions.get(p).send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (r.exceptionDetails) throw new Error((r.exceptionDetails.exception || {}).description || r.exceptionDetails.text);
  return r.result.value;
}

// Serves pageDir (the put-together page) and opens it in a fresh browser profile; `close()` ends
// both. `errors` gathers the page's uncaught errors and its console errors.
async function open(pageDir) {
  const server = await serve(pageDir, { port: 0 });
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'brawler-web-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=document-user-activation-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profileDir, args,
  });
  const errors = [], consoleCounts = {};
  // A page of this browser, watched for errors, on the phone's screen.
  const newPage = async () => {
    const p = await browser.newPage();
    p.on('pageerror', (e) => errors.push(e.message));
    p.on('console', (m) => {
      consoleCounts[m.type()] = (consoleCounts[m.type()] || 0) + 1;
      if (m.type() === 'error') errors.push(`console: ${m.text()}`);
      if (process.env.SMOKE_VERBOSE) console.log('  page:', m.text());
    });
    await p.setViewport({ ...phone, isMobile: true, hasTouch: true });
    return p;
  };
  const page = await newPage();
  const driver = {
    page, browser, server, errors, consoleCounts, newPage, url: `http://127.0.0.1:${server.address().port}/`,
    // The server stops (the phone goes offline); the page then has only what it has kept.
    stopServer() {
      server.close();
      server.closeAllConnections();
    },
    async close() {
      await browser.close();
      if (server.listening) driver.stopServer();
      fs.rmSync(profileDir, { recursive: true, force: true });
    },
    // The game's state (the --dump-state JSON), or null before the game has started.
    state: (p = page) => peek(p, () => { try { return Module.brawlerState(); } catch (e) { return null; } })
      .catch(() => null),  // a page between two documents (a reload) has no state
    // Polls the state until `test` holds; throws naming `what` after `seconds` of wall time.
    async waitFor(what, test, seconds, p = page) {
      const end = Date.now() + seconds * 1000;
      let s = null;
      while (Date.now() < end) {
        s = await driver.state(p);
        if (s && test(s)) return s;
        await sleep(200);
      }
      const seen = s && { screens: s.screens, popups: s.popupStack, match: s.match, gameTime: s.gameTime };
      throw new Error(`${what}: not within ${seconds} s (last state: ${JSON.stringify(seen)})`);
    },
    async tapButton(label) {
      const at = await peek(page, (l) => Module.brawlerButton(l), label);
      if (!at) throw new Error(`no button "${label}" is shown`);
      await page.touchscreen.tap(at.x, at.y);
    },
  };
  return driver;
}

const me = (s) => s && s.match.fighters.find((f) => f.index === 1);
const lobbyReady = (s) => s.profile && s.screens.includes('Lobby') && s.popupStack.length <= 1 && !s.match.mode;

module.exports = { open, peek, phone, sleep, me, lobbyReady };

// Drives the web build's page in headless chromium (puppeteer-core on NODE_PATH): a static server
// on the loopback address, a phone-sized touch screen, and the game's state and buttons read
// through the page's own functions (shell/pre.js). Shared by the smoke test and the frame bench.
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const phone = { width: 412, height: 915 };
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function serve(dir) {
  dir = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(dir + path.sep)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

// Serves pageDir and opens it in a fresh browser profile; `close()` ends both.
async function open(pageDir) {
  const server = await serve(pageDir);
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'brawler-web-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profileDir, args,
  });
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (process.env.SMOKE_VERBOSE) console.log('  page:', m.text()); });
  await page.setViewport({ ...phone, isMobile: true, hasTouch: true });
  const driver = {
    page, errors, url: `http://127.0.0.1:${server.address().port}/`,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profileDir, { recursive: true, force: true });
    },
    // The game's state (the --dump-state JSON), or null before the game has started.
    state: () => page.evaluate(() => { try { return Module.brawlerState(); } catch (e) { return null; } }),
    // Polls the state until `test` holds; throws naming `what` after `seconds` of wall time.
    async waitFor(what, test, seconds) {
      const end = Date.now() + seconds * 1000;
      let s = null;
      while (Date.now() < end) {
        s = await driver.state();
        if (s && test(s)) return s;
        await sleep(200);
      }
      const seen = s && { screens: s.screens, popups: s.popupStack, match: s.match, gameTime: s.gameTime };
      throw new Error(`${what}: not within ${seconds} s (last state: ${JSON.stringify(seen)})`);
    },
    async tapButton(label) {
      const at = await page.evaluate((l) => Module.brawlerButton(l), label);
      if (!at) throw new Error(`no button "${label}" is shown`);
      await page.touchscreen.tap(at.x, at.y);
    },
  };
  return driver;
}

const me = (s) => s && s.match.fighters.find((f) => f.index === 1);
const lobbyReady = (s) => s.profile && s.screens.includes('Lobby') && s.popupStack.length <= 1 && !s.match.mode;

module.exports = { open, phone, sleep, me, lobbyReady };

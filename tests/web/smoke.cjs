// The browser smoke test: the web build in headless chromium on a phone-sized touch screen. The
// page comes compressed over a phone-like connection and fills the screen, the lobby appears with
// sound held until the first tap, a name is typed through the page's text element, a tap on PLAY
// starts a match, a drag steers the fighter and its release attacks, the page going to the
// background pauses the match, the fighter steered off the stage ends it, after a reload the
// profile still holds the game played, with the server gone the page still plays, and with
// storage blocked the player is told once. The console stays free of errors throughout. The
// figures (bytes on the wire, time to the lobby, frame rate, pixel ratio) end the report;
// screenshots of each step go to the screenshots folder for a person to look at.
//   node smoke.cjs SITE_DIR SCREENSHOT_DIR      (puppeteer-core on NODE_PATH)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { open, peek, phone, sleep, me, lobbyReady } = require('./page_driver.cjs');

const [pageDir, shotDir] = process.argv.slice(2);
if (!pageDir || !shotDir) {
  console.error('usage: node smoke.cjs SITE_DIR SCREENSHOT_DIR');
  process.exit(2);
}
fs.mkdirSync(shotDir, { recursive: true });

let page, step = 0, passed = 0, failed = 0;
const report = [];
async function shot(name, p = page) {
  const file = path.join(shotDir, `${String(++step).padStart(2, '0')}-${name}.png`);
  await p.screenshot({ path: file });
  console.log(`  screenshot ${file}`);
}
function check(what, ok, detail) {
  if (ok) { passed++; console.log(`ok    ${what}`); }
  else { failed++; console.log(`FAIL  ${what}${detail ? ': ' + detail : ''}`); }
}
// The page's visibility as the browser reports it when the tab or the phone's home screen hides it.
const setHidden = (hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// A phone on a middling mobile connection: 8 Mbit/s down, 2 up, 120 ms round trips.
const phoneNetwork = { offline: false, latency: 120, downloadThroughput: 1e6, uploadThroughput: 250e3 };
// The sound's state: the page's audio context and how far its clock has run.
const sound = () => peek(page, () => {
  const ctx = Module.SDL2 && Module.SDL2.audioContext;
  return ctx ? { state: ctx.state, time: ctx.currentTime } : null;
});
// Where the page's text element is, or null when it is not shown.
const textElement = (p = page) => peek(p, () => {
  const e = document.getElementById('text-field');
  if (!e || e.style.display === 'none') return null;
  const r = e.getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2, focused: document.activeElement === e, value: e.value };
});
const notice = (p = page) => peek(p, () => {
  const n = document.getElementById('notice');
  return { shown: n.style.display === 'block', kind: n.dataset.kind || '', text: n.textContent };
});

// The page is served from a copy, so that a new build can be played out on it.
const siteCopy = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'brawler-site-'));
for (const f of fs.readdirSync(pageDir)) fs.copyFileSync(path.join(pageDir, f), path.join(siteCopy, f));
// A new build as the server sees it: a service worker of another version over the same files.
function newBuild() {
  const sw = path.join(siteCopy, 'sw.js');
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/const VERSION = "([0-9a-f]+)"/, 'const VERSION = "$1-next"'));
  for (const f of ['sw.js.br', 'sw.js.gz']) fs.rmSync(path.join(siteCopy, f), { force: true });
}

(async () => {
  const web = await open(siteCopy);
  const { state, waitFor, tapButton, errors } = web;
  page = web.page;
  try {
    // The first visit, over the phone-like connection: what crosses the wire and how long it takes.
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', phoneNetwork);
    let wire = 0;
    const encodings = {};
    cdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
    page.on('response', (r) => {
      const name = new URL(r.url()).pathname.slice(1);
      if (name === 'index.wasm' || name === 'index.data') encodings[name] = r.headers()['content-encoding'] || 'none';
    });
    const t0 = Date.now();
    await page.goto(web.url);
    let s = await waitFor('the lobby appears', lobbyReady, 180);
    const toLobby = (Date.now() - t0) / 1000;
    const sizes = await peek(page, () => brawlerBuild.sizes);
    const whole = sizes['index.wasm'] + sizes['index.data'] + sizes['index.js'];
    await cdp.send('Network.emulateNetworkConditions', { ...phoneNetwork, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    report.push(`first visit at 8 Mbit/s, 120 ms: ${(wire / 1048576).toFixed(2)} MiB on the wire ` +
                `(${(whole / 1048576).toFixed(2)} MiB of files), lobby after ${toLobby.toFixed(1)} s`);
    const games = s.profile.gameCount;
    check('the lobby appears', true);
    check('the program and its data come compressed', ['br', 'gzip'].includes(encodings['index.wasm']) &&
          ['br', 'gzip'].includes(encodings['index.data']) && wire < whole * 0.7, JSON.stringify({ encodings, wire, whole }));
    const size = await peek(page, () => ({ w: Module.canvas.clientWidth, h: Module.canvas.clientHeight }));
    check('the game fills the phone screen (portrait)', size.w === phone.width && size.h === phone.height, JSON.stringify(size));
    await shot('lobby');
    const before = await sound();
    check('no sound before the first tap', before && before.state === 'suspended', JSON.stringify(before));
    // The first tap lands on the game itself (the sky over the fighter), whose touches the page
    // keeps from turning into mouse clicks: the lifted finger is what lets the sound start.
    await page.touchscreen.tap(phone.width / 2, phone.height * 0.3);
    await sleep(300);
    const after = await sound();
    await sleep(500);
    const later = await sound();
    check('sound starts after the first tap', later.state === 'running' && later.time > after.time,
          `${JSON.stringify(after)} then ${JSON.stringify(later)}`);

    // The name field: a tap opens the page's text element (a phone's keyboard), Enter keeps the name.
    let field = await textElement();
    check('the name field has a text element over it', !!field);
    await page.touchscreen.tap(field.x, field.y);
    field = await textElement();
    check('a tap on the name field focuses its text element', field && field.focused, JSON.stringify(field));
    await page.evaluate(() => { document.getElementById('text-field').select(); });
    await page.keyboard.type('Zoë the Brave and Bold');  // 22 characters: the field keeps 16
    await shot('typing');
    field = await textElement();
    check('the field keeps its length limit while typing', field.value === 'Zoë the Brave an', field.value);
    await page.keyboard.press('Enter');
    s = await waitFor('Enter keeps the typed name', (t) => t.profile.nickName === 'Zoë the Brave an', 10);
    field = await textElement();
    check('the typed name is kept (Enter)', !field.focused, JSON.stringify(field));

    await tapButton('PLAY');
    s = await waitFor('a tap on PLAY starts a match', (t) => t.match.started && me(t), 60);
    check('a tap on PLAY starts a match', s.match.mode === 'normal', s.match.mode);
    await sleep(1500);  // the fighters drop onto the stage
    await shot('match');
    const frames = await page.evaluate(() => new Promise((done) => {
      let n = 0;
      const end = performance.now() + 3000;
      const tick = (t) => { n++; if (t < end) requestAnimationFrame(tick); else done(n / 3); };
      requestAnimationFrame(tick);
    }));
    const ratio = await page.evaluate(() => ({ canvas: Module.canvas.width / Module.canvas.clientWidth }));
    report.push(`match: ${frames.toFixed(1)} frames a second at ${ratio.canvas.toFixed(2)} canvas pixels per CSS pixel (software WebGL)`);

    // A drag on the lower part of the screen steers; the release attacks.
    const apart = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);  // on the floor's plane
    s = await state();
    const start = me(s).position;
    const x = phone.width / 2, y = phone.height * 0.7;
    await page.touchscreen.touchStart(x, y);
    for (let i = 1; i <= 6; i++) { await page.touchscreen.touchMove(x + i * 8, y - i * 4); await sleep(40); }
    s = await waitFor('a drag steers the fighter', (t) => me(t).alive && apart(me(t).position, start) > 0.3, 10);
    check('a drag steers the fighter', true);
    await shot('drag');
    const beforeRelease = me(s).position;
    await page.touchscreen.touchEnd();
    await waitFor('the release attacks (the fighter lunges on)', (t) => apart(me(t).position, beforeRelease) > 0.3, 10);
    check('the release attacks (the fighter lunges on)', true);
    await shot('release');

    // The page going to the background pauses the match; back in front it stays paused until CONTINUE.
    await setHidden(true);
    s = await waitFor('a hidden page pauses the match', (t) => t.timeScale === 0, 10);
    await setHidden(false);
    await sleep(500);
    s = await state();
    check('a hidden page pauses the match until the player goes on', s.timeScale === 0, `time scale ${s.timeScale}`);
    await shot('paused');
    await tapButton('CONTINUE');
    await waitFor('CONTINUE goes on', (t) => t.timeScale > 0, 10);

    // Steer off the stage: one long drag the same way until the fighter is in the water.
    let out = null;
    for (let tries = 0; tries < 6 && !out; tries++) {
      const dir = [[1, 0], [0, 1], [-1, 0], [0, -1], [1, 1], [-1, 1]][tries];
      await page.touchscreen.touchStart(x, y);
      for (let i = 1; i <= 10; i++) { await page.touchscreen.touchMove(x + dir[0] * i * 12, y + dir[1] * i * 12); await sleep(40); }
      out = await waitFor('steered into the water', (t) => !me(t) || !me(t).alive || t.match.resultShown, 25).catch(() => null);
      await page.touchscreen.touchEnd();
    }
    check('the fighter steered off the stage is out', !!out);
    s = await waitFor('the result shows', (t) => t.match.resultShown, 60);
    await sleep(1500);
    await shot('result');
    s = await waitFor('the game is counted', (t) => t.profile.gameCount === games + 1, 30);
    check('the profile counts the game', true);
    await sleep(2000);  // the result's buttons come in
    // NEXT leaves the result; a popup that follows it (the next character to unlock) has its own NEXT.
    for (let i = 0; i < 4 && !lobbyReady(await state()); i++) {
      await tapButton('NEXT').catch(() => {});
      await waitFor('NEXT goes on', lobbyReady, 5).catch(() => {});
    }
    s = await waitFor('NEXT goes back to the lobby', lobbyReady, 60);
    await page.waitForFunction(() => Module.brawlerSaved(), { timeout: 15000 });

    await page.reload();
    s = await waitFor('the lobby appears after a reload', lobbyReady, 120);
    check('a reload keeps the profile\'s game count', s.profile.gameCount === games + 1,
          `${s.profile.gameCount} games, ${games + 1} expected`);
    await shot('reloaded');

    // Played once, the page keeps its files; a new build served takes over cleanly (its worker
    // keeps the new files, the old cache goes) and with the server gone the page still plays.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    const cachesNow = () => peek(page, () => caches.keys());
    const first = await cachesNow();
    newBuild();
    await page.reload();
    await waitFor('the lobby appears as the new build comes', lobbyReady, 120);
    await page.waitForFunction(() => caches.keys().then((k) => k.length === 1 && k[0].endsWith('-next')), { timeout: 60000 })
      .catch(() => {});
    const second = await cachesNow();
    check('a new build\'s service worker takes over and drops the old files',
          first.length === 1 && second.length === 1 && second[0] === `${first[0]}-next`, `${first} then ${second}`);
    web.stopServer();
    await page.reload();
    s = await waitFor('the lobby appears offline', lobbyReady, 120);
    check('with the server gone the page still loads its lobby', s.profile.gameCount === games + 1);
    await shot('offline');

    await page.setViewport({ ...phone, width: phone.height, height: phone.width, isMobile: true, hasTouch: true });
    await sleep(1500);
    const wide = await page.evaluate(() => ({ w: Module.canvas.clientWidth, h: Module.canvas.clientHeight, bw: Module.canvas.width }));
    check('the game fills the phone screen (landscape)', wide.w === phone.height && wide.h === phone.width, JSON.stringify(wide));
    field = await textElement();
    check('the text element follows the field into landscape', field && field.x > phone.width / 4, JSON.stringify(field));
    await shot('landscape');

    // Storage blocked (as private browsing may do): the game plays from memory and says so once.
    const blocked = await web.newPage();
    await blocked.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function () { throw new DOMException('storage is blocked', 'SecurityError'); };
    });
    await blocked.goto(web.url);
    s = await waitFor('the lobby appears with storage blocked', lobbyReady, 120, blocked);
    let told = await notice(blocked);
    check('with storage blocked the player is told progress will not be kept', told.shown && told.kind === 'storage' &&
          /not be kept/.test(told.text), JSON.stringify(told));
    await shot('storage-blocked', blocked);
    const ok = await blocked.evaluate(() => { const r = document.querySelector('#notice button').getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; });
    await blocked.touchscreen.tap(ok.x, ok.y);
    field = await textElement(blocked);
    await blocked.touchscreen.tap(field.x, field.y);
    await blocked.keyboard.type('X');
    await blocked.keyboard.press('Enter');  // a save, refused again by the browser
    await waitFor('the name is kept in memory', (t) => t.profile.nickName.endsWith('X'), 10, blocked);
    await sleep(500);
    told = await notice(blocked);
    check('the notice is shown once', !told.shown, JSON.stringify(told));
    await blocked.close();

    // A browser without WebAssembly tail calls is told so in plain words, before any download.
    const old = await web.newPage();
    await old.evaluateOnNewDocument(() => {
      const validate = WebAssembly.validate;
      WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(0x12) && validate(bytes);
    });
    let fetchedProgram = false;
    old.on('request', (r) => { if (r.url().endsWith('index.wasm')) fetchedProgram = true; });
    await old.goto(web.url);
    await sleep(1000);
    const said = await peek(old, () => document.getElementById('status').textContent);
    check('a browser without tail calls is told what it lacks', /lacks WebAssembly tail calls/.test(said) && !fetchedProgram, said);
    await shot('no-tail-calls', old);
    await old.close();
  } catch (e) {
    failed++;
    console.log(`FAIL  ${e.message}`);
    if (page) await shot('failure').catch(() => {});
  } finally {
    check('the page raised no error and logged none', errors.length === 0, errors.join('; '));
    report.push(`console: ${JSON.stringify(web.consoleCounts)}`);
    await web.close();
    fs.rmSync(siteCopy, { recursive: true, force: true });
  }
  for (const line of report) console.log(`report: ${line}`);
  fs.writeFileSync(path.join(shotDir, 'report.txt'), report.map((l) => `${l}\n`).join(''));
  console.log(`web smoke: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();

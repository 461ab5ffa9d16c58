// The browser smoke test: the web build in headless chromium on a phone-sized touch screen. The
// page loads and fills the screen, the lobby appears, a tap on PLAY starts a match, a drag steers
// the fighter and its release attacks, the page going to the background pauses the match, the
// fighter steered off the stage ends it, and after a reload the profile still holds the game
// played. Screenshots of each step go to the screenshots folder for a person to look at.
//   node smoke.cjs PAGE_DIR SCREENSHOT_DIR      (puppeteer-core on NODE_PATH)
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { open, phone, sleep, me, lobbyReady } = require('./page_driver.cjs');

const [pageDir, shotDir] = process.argv.slice(2);
if (!pageDir || !shotDir) {
  console.error('usage: node smoke.cjs PAGE_DIR SCREENSHOT_DIR');
  process.exit(2);
}
fs.mkdirSync(shotDir, { recursive: true });

let page, step = 0, passed = 0, failed = 0;
async function shot(name) {
  const file = path.join(shotDir, `${String(++step).padStart(2, '0')}-${name}.png`);
  await page.screenshot({ path: file });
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

(async () => {
  const web = await open(pageDir);
  const { state, waitFor, tapButton, errors } = web;
  page = web.page;
  try {
    await page.goto(web.url);
    let s = await waitFor('the lobby appears', lobbyReady, 120);
    const games = s.profile.gameCount;
    check('the lobby appears', true);
    const size = await page.evaluate(() => ({ w: Module.canvas.clientWidth, h: Module.canvas.clientHeight }));
    check('the game fills the phone screen (portrait)', size.w === phone.width && size.h === phone.height, JSON.stringify(size));
    await shot('lobby');

    await tapButton('PLAY');
    s = await waitFor('a tap on PLAY starts a match', (t) => t.match.started && me(t), 60);
    check('a tap on PLAY starts a match', s.match.mode === 'normal', s.match.mode);
    await sleep(1500);  // the fighters drop onto the stage
    await shot('match');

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

    await page.setViewport({ width: phone.height, height: phone.width, isMobile: true, hasTouch: true });
    await sleep(1500);
    const wide = await page.evaluate(() => ({ w: Module.canvas.clientWidth, h: Module.canvas.clientHeight, bw: Module.canvas.width }));
    check('the game fills the phone screen (landscape)', wide.w === phone.height && wide.h === phone.width, JSON.stringify(wide));
    await shot('landscape');
  } catch (e) {
    failed++;
    console.log(`FAIL  ${e.message}`);
    if (page) await shot('failure').catch(() => {});
  } finally {
    check('the page raised no error', errors.length === 0, errors.join('; '));
    await web.close();
  }
  console.log(`web smoke: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();

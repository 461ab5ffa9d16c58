// The web build's frame in headless chromium: a normal match on a 412×915 touch screen, started
// from the lobby's PLAY, the player's fighter left alone while the others fight. The page's
// own animation-frame times are taken over SECONDS of wall time (after a warm-up) and the median,
// 95th percentile and frames a second printed. Software WebGL (SwiftShader) draws the frames.
// The screen has 2.625 device pixels to a CSS pixel; PIXEL_RATIO=N sets the page's cap on the
// canvas's ratio (the page's default otherwise).
//   NODE_PATH=build-web/smoke/node_modules node bench/web_frame.cjs build-web/site [SECONDS] [RUNS]
'use strict';
const { open, sleep, me, lobbyReady } = require('../tests/web/page_driver.cjs');

const [pageDir, secondsArg, runsArg] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node bench/web_frame.cjs PAGE_DIR [SECONDS] [RUNS]');
  process.exit(2);
}
const seconds = Number(secondsArg || 5), runs = Number(runsArg || 3);

async function oneRun() {
  const web = await open(pageDir);
  try {
    await web.page.goto(web.url + (process.env.PIXEL_RATIO ? `?pixel-ratio=${process.env.PIXEL_RATIO}` : ''));
    await web.waitFor('the lobby', lobbyReady, 120);
    await web.tapButton('PLAY');
    await web.waitFor('the match', (s) => s.match.started && me(s), 60);
    await sleep(1500);
    const times = await web.page.evaluate((ms) => new Promise((done) => {
      const stamps = [];
      const end = performance.now() + ms;
      const tick = (t) => { stamps.push(t); if (t < end) requestAnimationFrame(tick); else done(stamps); };
      requestAnimationFrame(tick);
    }), seconds * 1000);
    const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
    const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))];
    const ratio = await web.page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
    return { median: at(0.5), p95: at(0.95), fps: gaps.length / (seconds), ratio, alive: me(await web.state()).alive };
  } finally {
    await web.close();
  }
}

(async () => {
  for (let i = 1; i <= runs; i++) {
    const r = await oneRun();
    console.log(`run ${i}: frame median ${r.median.toFixed(1)} ms, 95th percentile ${r.p95.toFixed(1)} ms, ` +
                `${r.fps.toFixed(1)} frames a second at pixel ratio ${r.ratio.toFixed(2)}${r.alive ? '' : ' (the fighter fell off during the run)'}`);
  }
})().catch((e) => { console.error(e.message); process.exit(1); });

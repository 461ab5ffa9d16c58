// The browser client joins a match server on this machine: `brawler serve` (the desktop build's
// program) on 127.0.0.1, the page opened with ?server=…&autoplay in headless chromium, and a
// desktop client with computer control in the same room. Both play the match to its end and must
// tell the server's ranking; a screenshot of the page mid-match is kept.
//   node online.cjs PAGE_DIR SCREENSHOT_DIR   (BRAWLER_DESKTOP_BIN: the desktop program; without
//   one the test is skipped with exit code 77)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawn } = require('node:child_process');
const { open, sleep } = require('./page_driver.cjs');

const [pageDir, shots] = process.argv.slice(2);
const bin = process.env.BRAWLER_DESKTOP_BIN || path.join(__dirname, '..', '..', 'build', 'brawler');
if (!fs.existsSync(bin)) {
  console.log(`skipped: no desktop program at ${bin} to run the match server`);
  process.exit(77);
}
const limit = setTimeout(() => { console.error('the online test ran out of time'); process.exit(1); }, 240000);

// Runs the program; gives its process and a promise of its whole output once it ends.
function run(args) {
  const child = spawn(bin, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  child.stderr.on('data', (d) => { out += d; });
  const ended = new Promise((ok) => child.on('close', (code) => ok({ code, out })));
  return { child, ended, output: () => out };
}
const rankingOf = (text) => [...text.matchAll(/^ *\d+  (\S+) +seat \d+/gm)].map((m) => m[1]);

(async () => {
  const server = run(['serve', '--port', '0', '--fill-seconds', '6', '--speed', '2', '--log-level', 'warning']);
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'brawler-online-web-'));
  let web = null, failed = false;
  const check = (what, ok, detail = '') => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : `: ${detail}`}`);
    if (!ok) failed = true;
  };
  try {
    let port = 0;
    for (let i = 0; i < 100 && !port; ++i) {
      const m = /listening on 127\.0\.0\.1:(\d+)/.exec(server.output());
      if (m) port = Number(m[1]);
      else await sleep(100);
    }
    if (!port) throw new Error(`the server did not start: ${server.output()}`);
    const address = `127.0.0.1:${port}`;

    web = await open(pageDir);
    const lines = [];
    web.page.on('console', (m) => lines.push(m.text()));
    const said = (re) => lines.find((l) => re.test(l));
    await web.page.goto(`${web.url}?server=${address}&autoplay`);
    const joinBy = Date.now() + 120000;
    while (!said(/^joining /) && Date.now() < joinBy) await sleep(200);
    check('the page joins the match server', !!said(/^joining /), lines.slice(-5).join(' | '));
    // A desktop player in the same room.
    const desktop = run(['--headless', '--autoplay', '--log-level', 'warning', '--server', address,
                         '--data-dir', path.join(data, 'desktop')]);
    const startBy = Date.now() + 60000;
    while (!said(/^match started/) && Date.now() < startBy) await sleep(200);
    check('the match starts in the page', !!said(/^match started/), lines.slice(-5).join(' | '));
    await sleep(3000);
    fs.mkdirSync(shots, { recursive: true });
    await web.page.screenshot({ path: path.join(shots, 'online_browser.png') });
    const endBy = Date.now() + 150000;
    while (!said(/^your rank/) && Date.now() < endBy) await sleep(200);
    const d = await desktop.ended;
    const pageRanking = rankingOf(lines.join('\n'));
    const desktopRanking = rankingOf(d.out);
    const room = /room \d+: result after \d+ steps: (.*)/.exec(server.output());
    check('the page plays the match to its result', !!said(/^your rank/), lines.slice(-5).join(' | '));
    check('the desktop player does too', d.code === 0 && desktopRanking.length === 10, d.out.slice(-400));
    check('page and desktop tell the same ranking of ten', pageRanking.length === 10 &&
          JSON.stringify(pageRanking) === JSON.stringify(desktopRanking), `${pageRanking} / ${desktopRanking}`);
    check('and it is the server\'s', !!room && room[1].trim().split(/\s+/).join() === pageRanking.join(),
          room ? room[1] : server.output());
    const shown = /the match shown here ranked you (\d+)/.exec(said(/match shown here/) || '');
    const rank = /your rank (\d+)/.exec(said(/^your rank/) || '');
    check('the page showed the rank the server gave', !!shown && !!rank && shown[1] === rank[1]);
    check('the page logs no error', web.errors.length === 0, web.errors.join(' | '));
  } catch (e) {
    check('the online test ran', false, e.stack || String(e));
  } finally {
    if (web) await web.close();
    server.child.kill('SIGTERM');
    await server.ended;
    fs.rmSync(data, { recursive: true, force: true });
    clearTimeout(limit);
  }
  process.exit(failed ? 1 : 0);
})();

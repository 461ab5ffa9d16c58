// The static server serves the page's own folder and nothing beside it: paths that climb out of
// it (plain, percent-encoded, with backslashes), links inside it to files outside, sub-folders,
// hidden files and its compressed copies by name are all refused; the page itself goes
// compressed when asked for, with cache headers that let an unchanged file cost a 304.
//   node server_test.cjs
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve } = require('../../scripts/web_server.cjs');

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'brawler-server-'));
const site = path.join(root, 'site');
fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
const page = '<!doctype html><title>page</title>'.repeat(40);
fs.writeFileSync(path.join(site, 'index.html'), page);
fs.writeFileSync(path.join(site, 'index.html.gz'), zlib.gzipSync(page));
fs.writeFileSync(path.join(site, 'index.html.br'), zlib.brotliCompressSync(page));
fs.writeFileSync(path.join(site, 'index.wasm'), Buffer.from([0, 97, 115, 109]));
fs.writeFileSync(path.join(site, '.hidden'), 'hidden');
fs.writeFileSync(path.join(site, 'sub', 'inner.js'), 'inner');
fs.writeFileSync(path.join(root, 'CMakeCache.txt'), 'secret');
fs.symlinkSync(path.join(root, 'CMakeCache.txt'), path.join(site, 'link.txt'));
fs.symlinkSync('/usr/include', path.join(site, 'include'));

// One request with the path sent as written (no client-side clean-up).
function get(server, urlPath, headers = {}, method = 'GET') {
  return new Promise((ok, fail) => {
    const req = http.request({ host: '127.0.0.1', port: server.address().port, path: urlPath, method, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.setTimeout(5000, () => req.destroy(new Error(`${urlPath}: no answer`)));
    req.on('error', fail);
    req.end();
  });
}

(async () => {
  const server = await serve(site, { port: 0 });
  try {
    const refused = ['/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/..%2fCMakeCache.txt', '/..%5cCMakeCache.txt',
                     '/link.txt', '/include/stdio.h', '/include', '/sub/inner.js', '/sub', '/.hidden',
                     '/index.html.gz', '/index.html.br', '/%00', '/missing.js', '//etc/passwd', '/%ZZ'];
    for (const p of refused) {
      const r = await get(server, p);
      assert.equal(r.status, 404, `${p} answered ${r.status}`);
      assert.equal(r.body.length, 0, `${p} sent a body`);
    }
    assert.equal((await get(server, '/index.html', {}, 'POST')).status, 405);

    const plain = await get(server, '/');
    assert.equal(plain.status, 200);
    assert.equal(plain.headers['content-type'], 'text/html; charset=utf-8');
    assert.equal(plain.headers['content-encoding'], undefined);
    assert.equal(plain.body.toString(), page);
    assert.equal(plain.headers['cache-control'], 'no-cache');
    assert.ok(plain.headers.etag);

    const gz = await get(server, '/index.html', { 'Accept-Encoding': 'gzip, deflate' });
    assert.equal(gz.headers['content-encoding'], 'gzip');
    assert.equal(zlib.gunzipSync(gz.body).toString(), page);
    const br = await get(server, '/index.html', { 'Accept-Encoding': 'gzip, deflate, br' });
    assert.equal(br.headers['content-encoding'], 'br');
    assert.ok(br.body.length < page.length / 4, `${br.body.length} bytes of ${page.length}`);
    assert.equal(zlib.brotliDecompressSync(br.body).toString(), page);
    assert.equal(br.headers.vary, 'Accept-Encoding');

    const again = await get(server, '/index.html', { 'Accept-Encoding': 'br', 'If-None-Match': br.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    assert.notEqual(br.headers.etag, gz.headers.etag, 'each encoding has its own tag');

    // A copy left from an earlier build (older than its file) is not sent.
    fs.utimesSync(path.join(site, 'index.html.br'), new Date(1000), new Date(1000));
    assert.equal((await get(server, '/index.html', { 'Accept-Encoding': 'br' })).headers['content-encoding'], undefined);

    const wasm = await get(server, '/index.wasm', {}, 'HEAD');
    assert.equal(wasm.status, 200);
    assert.equal(wasm.headers['content-type'], 'application/wasm');
    assert.equal(wasm.headers['content-length'], '4');
    console.log('web server: ok');
  } finally {
    server.close();
    fs.rmSync(root, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(`web server: FAIL ${e.message}`);
  process.exit(1);
});

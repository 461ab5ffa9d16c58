// The browser build's static server. It serves the files of one folder (the page put together by
// src/platform/web/page/site.cjs) and nothing else: only regular files lying directly in that
// folder, never a link, a sub-folder or a hidden file, and only to GET and HEAD. A file is sent as
// its brotli or gzip copy when the browser takes it; every answer carries an ETag and asks the
// browser to check back (a 304 costs a few bytes), so a new build is seen at once.
//   node web_server.cjs DIR [--bind ADDRESS] [--port N]      (127.0.0.1:8080 by default)
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The regular file `name` directly in `dir` (no link, no folder), or null.
function regularFile(dir, name) {
  try {
    const st = fs.lstatSync(path.join(dir, name));
    return st.isFile() ? st : null;
  } catch (e) {
    return null;
  }
}

// The served name a request path asks for, or null when it asks for anything but a plain file
// name of the folder ("/" is the page).
function servedName(url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://host').pathname);
  } catch (e) {
    return null;
  }
  if (name === '/') return 'index.html';
  name = name.slice(1);
  if (!/^[A-Za-z0-9_-][A-Za-z0-9._-]*$/.test(name) || name.endsWith('.br') || name.endsWith('.gz')) return null;
  return name;
}

function handler(dir) {
  return (req, res) => {
    const refuse = (code, extra) => { res.writeHead(code, { 'Content-Length': 0, ...extra }); res.end(); };
    if (req.method !== 'GET' && req.method !== 'HEAD') return refuse(405, { Allow: 'GET, HEAD' });
    const name = servedName(req.url);
    const plain = name && regularFile(dir, name);
    if (!plain) return refuse(404);
    const accepted = String(req.headers['accept-encoding'] || '');
    let file = name, st = plain, encoding = null;
    for (const [enc, suffix] of encodings) {
      const copy = new RegExp(`(^|[ ,])${enc}($|[ ,;])`).test(accepted) && regularFile(dir, name + suffix);
      // A copy older than its file is from an earlier build: the file goes as it is.
      if (copy && copy.mtimeMs >= plain.mtimeMs) { file = name + suffix; st = copy; encoding = enc; break; }
    }
    const etag = `"${plain.size.toString(36)}-${Math.floor(plain.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': types[path.extname(name)] || 'application/octet-stream',
      'Cache-Control': 'no-cache', ETag: etag, Vary: 'Accept-Encoding', 'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === etag) return refuse(304, headers);
    res.writeHead(200, { ...headers, 'Content-Length': st.size });
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(path.join(dir, file)).on('error', () => res.destroy()).pipe(res);
  };
}

// Serves `dir` on address:port (port 0: any free one); resolves to the listening server.
function serve(dir, { bind = '127.0.0.1', port = 8080 } = {}) {
  const server = http.createServer(handler(path.resolve(dir)));
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, bind, () => ok(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const args = process.argv.slice(2);
  const option = (flag, fallback) => {
    const i = args.indexOf(flag);
    return i >= 0 ? args.splice(i, 2)[1] : fallback;
  };
  const bind = option('--bind', '127.0.0.1'), port = Number(option('--port', '8080'));
  const [dir] = args;
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`usage: node web_server.cjs DIR [--bind ADDRESS] [--port N] (DIR holds the page's index.html)`);
    process.exit(2);
  }
  serve(dir, { bind, port }).then(() => {
    console.log(`the game is at http://${bind === '0.0.0.0' ? '127.0.0.1' : bind}:${port}/ (Ctrl+C stops it)`);
  }, (e) => {
    console.error(`cannot serve on ${bind}:${port}: ${e.message}`);
    process.exit(1);
  });
}

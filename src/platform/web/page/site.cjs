// Puts the page together in a folder of its own, holding nothing but what the page loads: the
// program (index.html, .js, .wasm, .data), its icons, web manifest and service worker, and a
// gzip and a brotli copy of each file worth compressing for the server to send.
//   node site.cjs BUILD_DIR SITE_DIR
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const crypto = require('node:crypto');

const [buildDir, siteDir] = process.argv.slice(2);
if (!buildDir || !siteDir) {
  console.error('usage: node site.cjs BUILD_DIR SITE_DIR');
  process.exit(2);
}
const pageDir = __dirname;
const water = [0x33, 0x73, 0xbf];

// ---- icons: a fighter on its floating stage over the water, drawn here as PNGs ----

function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4), crc = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  crc.writeUInt32BE(crc32(Buffer.concat([Buffer.from(type), data])));
  return Buffer.concat([len, Buffer.from(type), data, crc]);
}
function png(size, colourAt) {
  const raw = Buffer.alloc((size * 3 + 1) * size);
  const samples = [0.25, 0.75];
  for (let y = 0; y < size; y++) {
    raw[y * (size * 3 + 1)] = 0;  // no filter
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0];
      for (const sy of samples) for (const sx of samples) {
        const c = colourAt((x + sx) / size, (y + sy) / size);
        for (let i = 0; i < 3; i++) sum[i] += c[i];
      }
      for (let i = 0; i < 3; i++) raw[y * (size * 3 + 1) + 1 + x * 3 + i] = Math.round(sum[i] / 4);
    }
  }
  const head = Buffer.alloc(13);
  head.writeUInt32BE(size, 0);
  head.writeUInt32BE(size, 4);
  head[8] = 8;  // bits per sample
  head[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', head),
                        chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}
// Everything inside the middle 70 %, so a round or squircle mask keeps it whole.
function icon(u, v) {
  const x = u - 0.5, y = v - 0.5;
  const inEllipse = (cx, cy, rx, ry) => ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1;
  if (inEllipse(0.045, -0.1, 0.025, 0.03)) return [0x20, 0x20, 0x20];                // the fighter's eye
  if (inEllipse(0, -0.07, 0.13, 0.13)) return [0xff, 0x8a, 0x2a];                    // the fighter
  if (inEllipse(0, 0.14, 0.3, 0.09)) return [0xd9, 0xc7, 0x9a];                      // the stage's top
  if (inEllipse(0, 0.17, 0.3, 0.09)) return [0x8f, 0x6a, 0x43];                      // its side
  if (inEllipse(0, 0.2, 0.36, 0.08)) return [0x5f, 0x9b, 0xdf];                      // ripples
  return water;
}

// ---- the folder ----

fs.rmSync(siteDir, { recursive: true, force: true });
fs.mkdirSync(siteDir, { recursive: true });
const put = (name, body) => fs.writeFileSync(path.join(siteDir, name), body);

for (const f of ['index.js', 'index.wasm', 'index.data']) fs.copyFileSync(path.join(buildDir, f), path.join(siteDir, f));
put('favicon.png', png(32, icon));
put('icon-192.png', png(192, icon));
put('icon-512.png', png(512, icon));
const hex = `#${water.map((c) => c.toString(16).padStart(2, '0')).join('')}`;
put('manifest.webmanifest', JSON.stringify({
  name: 'Brawler', short_name: 'Brawler', start_url: './', scope: './', display: 'fullscreen',
  orientation: 'any', background_color: hex, theme_color: hex,
  icons: [192, 512].map((s) => ({ src: `icon-${s}.png`, sizes: `${s}x${s}`, type: 'image/png', purpose: 'any maskable' })),
}, null, 1));

// The build's version is a digest of every file the page loads: a new build gives a new service
// worker, which takes the new files and drops the old ones.
const sizes = {}, digest = crypto.createHash('sha256');
for (const f of fs.readdirSync(siteDir).sort()) {
  const body = fs.readFileSync(path.join(siteDir, f));
  sizes[f] = body.length;
  digest.update(f).update(body);
}
let html = fs.readFileSync(path.join(buildDir, 'index.html'), 'utf8');
digest.update(html);
const version = digest.digest('hex').slice(0, 16);
const marker = '/*BRAWLER_BUILD*/null';
if (!html.includes(marker)) throw new Error(`index.html lacks ${marker}`);
html = html.replace(marker, JSON.stringify({ version, sizes }));
put('index.html', html);
const files = ['./', ...fs.readdirSync(siteDir).sort()];
put('sw.js', fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version)).replace('[/*FILES*/]', JSON.stringify(files)));

// Compressed copies: brotli for the browsers that take it, gzip for the rest.
let sent = 0, whole = 0;
for (const f of fs.readdirSync(siteDir)) {
  if (f.endsWith('.png')) continue;
  const body = fs.readFileSync(path.join(siteDir, f));
  const br = zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9,
                                                         [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } });
  whole += body.length;
  sent += Math.min(br.length, body.length);
  if (br.length > body.length * 0.9) continue;  // not worth a copy: the file goes as it is
  put(`${f}.gz`, zlib.gzipSync(body, { level: 9 }));
  put(`${f}.br`, br);
}
console.log(`page put together in ${siteDir} (build ${version}: ${(whole / 1048576).toFixed(2)} MiB, ` +
            `${(sent / 1048576).toFixed(2)} MiB as brotli)`);

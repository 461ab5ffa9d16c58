// The page's service worker: after the first visit the game's files come from its own cache, so
// the game plays offline. Each build has its own cache (the version and the file list are written
// in when the page is put together): a new build's worker takes all its files before it takes
// over, then drops the older caches. A page already open plays on with the files it has loaded.
'use strict';
const VERSION = '@VERSION@';
const FILES = [/*FILES*/];
const CACHE = 'brawler-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('brawler-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});

// The page's own service worker. It keeps the site's files in a cache named
// for this build, so the game plays offline and can be installed, and it
// serves every response with the two isolation headers the game's threads
// need, so the page plays from any static host: one that sends no headers
// gets them from here after the page's first, automatic, reload.
'use strict';

const kCache = 'torvel-slots-@TORVEL_SITE_HASH@';
const kFiles = [@TORVEL_SITE_FILES@];
const kIsolation = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
};

// The whole build or nothing: one failed file fails the install, and the
// older build (if any) stays in charge.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, { cache: 'no-cache' })))));
});

// An older build's cache goes once this one is in charge. The page waits for
// its game to be unloaded before asking a new build to take over (see
// page.js), so no running page gets files of two builds.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('torvel-slots-') && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(respond(request));
});

// The page is kept once, as "./": a visit to index.html gets the same.
async function respond(request) {
  const cache = await caches.open(kCache);
  const cached = await cache.match(request, { ignoreSearch: true }) ||
                 (request.mode === 'navigate' && await cache.match('./'));
  return isolated(cached || await fetch(request));
}

function isolated(response) {
  if (response.type === 'opaque' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  for (const [name, value] of Object.entries(kIsolation)) headers.set(name, value);
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

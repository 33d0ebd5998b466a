// Keeps one build of the game in the browser so it starts without a connection after the first
// visit. The build writes its digest and file list in here, so every new build is a new worker
// (the browser compares these bytes on each visit) with a cache of its own.
'use strict';

const CACHE = 'qline-@BUILD_DIGEST@';
const FILES = [
  './',
@PAGE_FILES@];

self.addEventListener('install', (event) => {
  // 'no-cache' asks the server whether the browser's copy is current: a file it already holds for
  // this build is not downloaded twice, and one left from an older build is never taken.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(
        keys.filter((k) => k.startsWith('qline-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The page itself may be opened with a query string (a shared link, a launcher's tag): it is
// still the one cached page.
function isPage(url) {
  const scope = new URL(self.registration.scope);
  return url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET') return;
  const url = new URL(req.url);
  if (url.origin !== self.location.origin) return;
  const page = isPage(url);
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(req, { ignoreSearch: page }))
      .then((hit) => hit || fetch(req)));
});

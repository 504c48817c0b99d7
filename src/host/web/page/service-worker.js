// The service worker: keeps every file of the site in a cache of this version's own, so
// that a later visit works without the network. The build fills in the version (with a
// hash of the site's files, so any change is a new version) and the list of files. A new
// version fills a new cache and, once it has every file, drops the caches of older ones.
'use strict';

const VERSION = '@VERSION@';
const FILES = '@FILES@';
// Named for the site's place too, so that two copies of the site on one host keep apart.
const PREFIX = 'vornak ' + self.registration.scope + ' ';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // From the server itself, past the browser's HTTP cache: this version's very files.
    await cache.addAll(FILES.map((name) => new Request(name, {cache: 'reload'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  // Looked up by name, never opened: a worker replaced while its page still loads would
  // otherwise make its version's cache anew, empty, after the new version dropped it.
  event.respondWith((async () => {
    const kept = await caches.match(request, {cacheName: CACHE, ignoreSearch: true}) ||
                 (request.mode === 'navigate' ?
                   await caches.match('./', {cacheName: CACHE}) : undefined);
    return kept || fetch(request);
  })());
});

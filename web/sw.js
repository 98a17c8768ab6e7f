// Keeps the game's files for play without a connection. The cache's name changes with every
// build (scripts/web writes it), so a new build replaces the old files as a whole.
'use strict';
var CACHE = 'tilelink-@BUILD@';
var FILES = ['./', 'index.html', 'shell.js', 'tilelink.js', 'tilelink.wasm', 'tilelink.data', 'manifest.webmanifest',
             'icon.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('tilelink-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's address carries the game's options: the cached page answers whatever the query.
self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then(function (hit) {
    return hit || fetch(event.request);
  }));
});

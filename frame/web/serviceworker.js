// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the served pages working offline. On install it caches every file the pages need
// (each page, its code, its manifest and icons); it answers from that cache first, and from
// the network only for what is not in it. The cache is named by the project's version and by
// what the files hold (makeworker.py), so a new build installs a new worker, whose cache
// replaces the old one once it takes over.

var PREFIX = '@PREFIX@';
var CACHE = '@CACHE@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Not from the browser's HTTP cache: the files of this build, whatever it kept before.
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(PREFIX) === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.delete(name);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true });
  }).then(function (cached) {
    return cached || fetch(event.request);
  }));
});

// flowshop's service worker: keeps the page's files, so that a page opened once over HTTP(S) works
// with the network gone. The network comes first, so that a changed page is seen at once.
'use strict';
const Store = 'flowshop';
const Files = [
  './',
  'index.html',
  'style.css',
  'engine.js',
  'derive.js',
  'chart.js',
  'page.js',
  'manifest.webmanifest',
  'icon.svg',
];

self.addEventListener('install', Event => {
  Event.waitUntil(
    caches
      .open(Store)
      .then(Cache => Cache.addAll(Files))
      .then(() => self.skipWaiting()),
  );
});
self.addEventListener('activate', Event => Event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', Event => {
  if (Event.request.method !== 'GET') return;
  Event.respondWith(
    fetch(Event.request).then(
      Answer => {
        if (Answer.ok) {
          const Kept = Answer.clone();
          caches.open(Store).then(Cache => Cache.put(Event.request, Kept));
        }
        return Answer;
      },
      () => caches.match(Event.request, {ignoreSearch: true}).then(Kept => Kept || Response.error()),
    ),
  );
});

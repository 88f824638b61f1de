// flowshop's service worker: keeps the page's files, so that a page opened once over HTTP(S) works
// with the network gone. The network comes first, so that a changed page is seen at once.
'use strict';
const store = 'flowshop';
// The site's other files: web/CMakeLists.txt, their one list, fills it in as it copies this file.
const files = ['./', ...'@FLOWSHOP_CACHED@'.split(';')];

self.addEventListener('install', installing => {
  installing.waitUntil(
    caches
      .open(store)
      .then(cache => cache.addAll(files))
      .then(() => self.skipWaiting()),
  );
});
self.addEventListener('activate', activating => activating.waitUntil(self.clients.claim()));
self.addEventListener('fetch', fetching => {
  if (fetching.request.method !== 'GET') return;
  fetching.respondWith(
    fetch(fetching.request).then(
      answer => {
        if (answer.ok) {
          const kept = answer.clone();
          caches.open(store).then(cache => cache.put(fetching.request, kept));
        }
        return answer;
      },
      () => caches.match(fetching.request, {ignoreSearch: true}).then(kept => kept || Response.error()),
    ),
  );
});

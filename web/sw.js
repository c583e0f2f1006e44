// The page's service worker (BUILD, START and LATER come from
// tools/web/layout.py). It keeps this build's files in a cache of its own,
// so that the game plays offline once it has been played, and drops older
// builds' caches once it takes over. Every reply it gives carries the
// isolation headers the game's threads need, so that the page is isolated
// even on a host that cannot send them.
const CACHE = 'shellbright-' + BUILD;
const PAGE_FILES = new Set(['./', 'index.html', 'settings.json']);

self.addEventListener('install', (event) => {
  // The page's start only; the activities' packages are kept as they are fetched.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(START)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith('shellbright-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page asks once its packages are in, naming them: the activities'
// packages it fetched before this worker took over are copied in (from the
// browser's own cache). Only those: a screen that never wanted the pictures
// made at 2x never has them fetched.
self.addEventListener('message', (event) => {
  const keep = event.data && event.data.keep;
  if (!Array.isArray(keep)) return;
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(
    LATER.filter((name) => keep.includes(name)).map((name) =>
      cache.match(name).then((kept) => kept || cache.add(name))))));
});

function isolated(reply) {
  if (!reply || reply.type === 'opaque' || reply.status === 0) return reply;
  const headers = new Headers(reply.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(reply.body, { status: reply.status, statusText: reply.statusText, headers });
}

// The page itself and its settings: the network first, so that a new build
// and a host's new settings arrive; the kept copy when offline.
async function networkFirst(request, key) {
  const cache = await caches.open(CACHE);
  try {
    const reply = await fetch(request);
    if (reply.ok) await cache.put(key, reply.clone());
    return reply;
  } catch (e) {
    const kept = await cache.match(key);
    if (kept) return kept;
    throw e;
  }
}

// A file whose name carries its content's hash never changes: the kept copy first.
async function keptFirst(request, key) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(key);
  if (kept) return kept;
  const reply = await fetch(request);
  if (reply.ok) await cache.put(key, reply.clone());
  return reply;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (name === null) return;
  if (name === '') name = './';
  if (request.mode === 'navigate' || PAGE_FILES.has(name)) {
    const key = name === 'settings.json' ? name : './';
    event.respondWith(networkFirst(request, key).then(isolated));
  } else if (START.includes(name) || LATER.includes(name)) {
    event.respondWith(keptFirst(request, name).then(isolated));
  }
});

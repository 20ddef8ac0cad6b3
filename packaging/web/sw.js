// The page's service worker: keeps one build's files, so that after one visit the page starts
// without a network. creaquiz-tool site writes it into the site with the build's version and
// files filled in. The program's files are asked for with the version in their address (?v=),
// so a page of one build never gets another build's program or packages.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'creaquiz-' + VERSION;
// What every visit needs.
const CORE = @CORE@;
// Each questionnaire's package and its creatures' pages, kept once a visit opens it.
const SETS = @SETS@;

// A file without the version in its address is asked of the server again, not of the browser's
// own cache, which may still hold the previous build's.
const fresh = (file) => new Request(file, { cache: file.includes('?v=') ? 'default' : 'no-cache' });

// What is kept already (the page puts in what it fetched itself) is not fetched again.
const keepAll = (c, files) =>
  Promise.all(files.map((f) => c.match(f).then((hit) => hit || c.add(fresh(f)))));

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => keepAll(c, CORE)).then(() => self.skipWaiting()));
});

// Older builds' files go.
self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('creaquiz-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// A page of this build names the questionnaire it opened; a set already being kept is not
// fetched a second time.
const keeping = {};
self.addEventListener('message', (e) => {
  const set = e.data && e.data.build === VERSION && e.data.set;
  if (!Array.isArray(SETS[set])) return;
  keeping[set] = keeping[set] || caches.open(CACHE).then((c) => keepAll(c, SETS[set]))
    .catch((error) => { delete keeping[set]; throw error; });
  e.waitUntil(keeping[set]);
});

const keep = (request, response) => {
  if (response.ok) caches.open(CACHE).then((c) => c.put(request, response));
};

// The page itself from the network while there is one, so a new build shows on the next visit,
// else as kept; the rest as kept, else from the network (and then kept).
self.addEventListener('fetch', (e) => {
  const r = e.request;
  if (r.method !== 'GET' || new URL(r.url).origin !== location.origin) return;
  if (r.mode === 'navigate') {
    e.respondWith(fetch(r).then((response) => {
      keep(r, response.clone());
      return response;
    }).catch(() => caches.open(CACHE).then((c) => c.match(r, { ignoreSearch: true })
      .then((hit) => hit || c.match('./')))));
    return;
  }
  e.respondWith(caches.open(CACHE).then((c) => c.match(r)).then((hit) => hit ||
    fetch(r).then((response) => {
      keep(r, response.clone());
      return response;
    })));
});

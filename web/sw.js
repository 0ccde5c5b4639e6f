// The game's offline copy: every file of one build, kept in the browser's cache storage, so after
// one visit the game starts with no network. web/offline_copy.cmake fills in the build's id and
// its files' SHA-256; a new build is a new worker, which fetches and checks the whole new build
// before it takes over, so a page never runs a mix of two builds.
'use strict';

const build = '@TB_BUILD@';
const files = {
  @TB_FILES@
};
const prefix = 'towerbreaker-';
const copyName = prefix + build;
// How long opening the game waits for the server before it starts the offline copy.
const networkWaitMs = 4000;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// One file of this build from the server, refused when the server has another build's.
async function fetchChecked(name) {
  const response = await fetch(name, { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const bytes = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== files[name])
    throw new Error(`${name} on the server is not the one of build ${build}`);
  return new Response(bytes, { headers: response.headers });
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(files);
    let checked;
    try {
      checked = await Promise.all(names.map(fetchChecked));
    } catch (error) {
      // All or nothing: the old copy stays, and the next visit tries again.
      console.warn(`the offline copy of build ${build} was not made: ${error.message}`);
      throw error;
    }
    const copy = await caches.open(copyName);
    await Promise.all(names.map((name, i) => copy.put(name, checked[i])));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The build before stays until the next one comes: a page that began loading it just before
    // this worker took over still finds every file of it.
    const older = (await caches.keys()).filter((n) => n.startsWith(prefix) && n !== copyName);
    await Promise.all(older.slice(0, -1).map((n) => caches.delete(n)));
    await self.clients.claim();
  })());
});

// The page from the server when it answers in time, so a new build plays on the next visit;
// otherwise the copy's page.
async function openPage(request) {
  const copy = () => caches.match('index.html', { cacheName: copyName });
  try {
    const response = await Promise.race([
      fetch(request),
      new Promise((resolve, reject) => setTimeout(() => reject(new Error('no answer')), networkWaitMs)),
    ]);
    if (response.ok) return response;
    return (await copy()) ?? response;
  } catch (error) {
    const kept = await copy();
    if (kept) return kept;
    throw error;
  }
}

// A file asked for by a page of build B (name?build=B) comes from B's copy, so the page gets
// nothing of another build; what no copy has comes from the server.
async function openFile(request, name, wanted) {
  const kept = await caches.match(name, { cacheName: wanted ? prefix + wanted : copyName });
  return kept ?? fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (request.mode === 'navigate') {
    if (name === 'index.html') event.respondWith(openPage(request));
    return;
  }
  if (name in files) event.respondWith(openFile(request, name, url.searchParams.get('build')));
});

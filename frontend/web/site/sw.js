// Keeps the site's files so the game starts again without a network once it has loaded.
// The build writes the site's version below; a new version replaces the old files.
const VERSION = "@KK_SITE_VERSION@";
const CACHE = "kestrune-keys-" + VERSION;
const FILES = ["./", "index.html", "kestrune-page.js", "kestrune-keys.js", "kestrune-keys.wasm",
  "kestrune-keys.data", "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("kestrune-keys-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The network first, so a new version is seen at once; the kept copy when there is none.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok && new URL(event.request.url).origin === self.location.origin) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })
    .then((kept) => kept || Promise.reject(new Error("offline and not kept")))));
});

// Keeps the site's files in the browser, so that a return visit asks the server for nothing that it
// already has, and the game opens without a network.
//
// The build writes into this file the list of every file of the site with a hash of its contents,
// so that each build is a worker of its own, which the browser finds at the next visit. A build's
// files are kept together under a name of the game's own with the build's hash in it, and they are
// taken only from there: a visit never mixes two builds. A file is kept as the page first fetches
// it, so that nothing comes twice. A new build installs whole before it takes over: it copies what
// has not changed from the build before and fetches the rest, and the page reloads into it. A store
// that is full or refused only means that files come from the server again.
"use strict";

const kSite = /* the site's files */ { build: "", files: {} };

const kOurs = "ninety-isles-";
const kKept = kOurs + kSite.build;
/// The hash of a kept file's contents, beside it.
const kHashHeader = "x-ninety-isles-hash";
const kRoot = new URL("./", self.location.href);
/// How many files an update fetches at once.
const kAtOnce = 4;

/// The file of the list that a request asks for, or null if it is none of ours.
function fileOf(request) {
  if (request.method !== "GET" || request.headers.has("range")) return null;
  const url = new URL(request.url);
  if (url.origin !== kRoot.origin || !url.pathname.startsWith(kRoot.pathname)) return null;
  let file = url.pathname.slice(kRoot.pathname.length);
  if (request.mode === "navigate") {
    if (file === "") file = "index.html";
  } else if (url.search) {
    return null;
  }
  return Object.hasOwn(kSite.files, file) ? file : null;
}

function addressOf(file) {
  return new URL(file, kRoot).href;
}

async function hashOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest.subarray(0, 8), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

/// The store refused or is full: files come from the server again.
class StoreError extends Error {}

async function open(name) {
  try {
    return await caches.open(name);
  } catch (error) {
    throw new StoreError(String(error));
  }
}

/// Keeps `response` as `file` of this build in `cache`, if it is that file. False if it is another
/// build's, which the server may hold by now. Throws StoreError.
async function keep(cache, file, response) {
  const bytes = await response.arrayBuffer();
  const hash = await hashOf(bytes);
  if (hash !== kSite.files[file]) return false;
  const headers = new Headers({ "Content-Length": String(bytes.byteLength), [kHashHeader]: hash });
  const type = response.headers.get("Content-Type");
  if (type) headers.set("Content-Type", type);
  try {
    await cache.put(addressOf(file), new Response(bytes, { headers }));
  } catch (error) {
    throw new StoreError(String(error));
  }
  return true;
}

async function kept(file) {
  try {
    const cache = await caches.open(kKept);
    return (await cache.match(addressOf(file))) ?? null;
  } catch {
    return null;
  }
}

/// From the server, past any copy that the browser's own cache holds, which may be of another build.
function fetchFresh(file) {
  return fetch(addressOf(file), { cache: "no-cache", credentials: "same-origin" });
}

async function answer(event, file) {
  const found = await kept(file);
  if (found) return found;
  const response = await fetchFresh(file);
  if (response.ok) {
    const copy = response.clone();
    event.waitUntil(
      (async () => {
        try {
          if (!(await keep(await open(kKept), file, copy))) self.registration.update().catch(() => {});
        } catch {
          // Not kept: it comes from the server next time too.
        }
      })(),
    );
  }
  return response;
}

/// The page that registered the first build, and its script, were fetched before there was a worker
/// to keep them. They are fetched again for keeping once the sounds are asked for, which the title
/// does not wait for, so that a first visit's title waits for no byte more than it needs.
const kPage = ["index.html", "page.js"];
let pageKept = false;

async function keepPage() {
  try {
    const cache = await open(kKept);
    for (const file of kPage) {
      if (await cache.match(addressOf(file))) continue;
      const response = await fetchFresh(file);
      if (response.ok) await keep(cache, file, response);
    }
  } catch {
    // Fetched again at the next visit.
  }
}

self.addEventListener("fetch", (event) => {
  const file = fileOf(event.request);
  if (file === null) return;
  event.respondWith(answer(event, file));
  if (!pageKept && file.startsWith("sounds/")) {
    pageKept = true;
    event.waitUntil(keepPage());
  }
});

async function tellPages(message) {
  for (const page of await self.clients.matchAll({ type: "window", includeUncontrolled: true })) {
    page.postMessage({ ninetyIsles: message });
  }
}

/// What the builds before kept of this one's files: each file that they hold, and for those that
/// have not changed, the kept copy.
async function keptBefore() {
  const wanted = new Map();
  for (const name of await caches.keys()) {
    if (!name.startsWith(kOurs) || name === kKept) continue;
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const file = request.url.startsWith(kRoot.href) ? request.url.slice(kRoot.href.length) : null;
      if (file === null || !Object.hasOwn(kSite.files, file) || wanted.get(file)) continue;
      const response = await cache.match(request);
      const same = response?.headers.get(kHashHeader) === kSite.files[file];
      wanted.set(file, same ? response : null);
    }
  }
  return wanted;
}

/// Gathers this build's copy of every file that the builds before had kept. Throws if one cannot be
/// had, so that the browser keeps the build before, whole; a store that refuses leaves none kept.
async function gatherWhole() {
  let wanted;
  let cache;
  try {
    wanted = await keptBefore();
    cache = await open(kKept);
  } catch {
    return;
  }
  const files = [...wanted.keys()];
  let done = 0;
  const gather = async (file) => {
    if (!(await cache.match(addressOf(file)))) {
      const copy = wanted.get(file);
      if (copy) {
        try {
          await cache.put(addressOf(file), copy);
        } catch (error) {
          throw new StoreError(String(error));
        }
      } else {
        const response = await fetchFresh(file);
        if (!response.ok) throw new Error(`${file}: the server answers ${response.status}`);
        if (!(await keep(cache, file, response))) throw new Error(`${file} is of another build`);
      }
    }
    await tellPages({ installing: ++done, of: files.length });
  };
  try {
    for (let next = 0; next < files.length; next += kAtOnce) {
      await Promise.all(files.slice(next, next + kAtOnce).map(gather));
    }
  } catch (error) {
    if (!(error instanceof StoreError)) throw error;
    await caches.delete(kKept).catch(() => {});
  }
}

self.addEventListener("install", (event) => {
  // The first build of all has nothing to replace: the page that waits for it goes on at once, and
  // its files are kept as it fetches them.
  if (!self.registration.active) {
    event.waitUntil(self.skipWaiting());
    return;
  }
  event.waitUntil(gatherWhole());
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      try {
        for (const name of await caches.keys()) {
          if (name.startsWith(kOurs) && name !== kKept) await caches.delete(name);
        }
      } catch {
        // A store that refuses holds nothing of ours.
      }
      await self.clients.claim();
    })(),
  );
});

/// A page that opens while this build waits asks it to take over, and reloads. It does so only if
/// no other page plays on the build before, which would otherwise get this build's files.
async function takeOver(asker) {
  const pages = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  const alone = pages.every((page) => page.id === asker.id);
  if (alone) await self.skipWaiting();
  asker.postMessage({ ninetyIsles: { takingOver: alone } });
}

self.addEventListener("message", (event) => {
  if (event.data === "ninety-isles: take over" && event.source) event.waitUntil(takeOver(event.source));
});

// The site's worker's new build (joined into worker.js by write_worker.mjs): installed whole in
// the background from what the builds before kept, taking their files over one by one, and taking
// over once no other tab plays on the build before.

// What the other parts of the worker define.
/* global StoreError, addressOf, fetchFresh, isOurs, kAtOnce, kKept, kOurs, kRoot, kSite, keep,
    keepCame, kindOf, open, tellPages */

/// Where the builds before kept each of this one's files: the first store that holds it.
async function keptBefore() {
  const where = new Map();
  for (const name of await caches.keys()) {
    if (!name.startsWith(kOurs) || name === kKept) continue;
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const file = request.url.startsWith(kRoot.href) ? request.url.slice(kRoot.href.length) : null;
      if (file !== null && Object.hasOwn(kSite.files, file) && !where.has(file)) where.set(file, cache);
    }
  }
  return where;
}

/// Takes this build's `file` into `cache`: the copy of a build before if its bytes are this
/// build's, else the server's. Throws if it cannot be had; StoreError if the store refuses even
/// once the build before's copy has made room for it: a store near its quota holds each file once.
async function gatherFile(cache, file, before) {
  if (await cache.match(addressOf(file))) return;
  const copy = await before.match(addressOf(file));
  let bytes;
  let kind;
  let ours = false;
  if (copy) {
    bytes = await copy.arrayBuffer();
    kind = kindOf(copy.headers);
    ours = await isOurs(file, bytes);
  }
  if (!ours) {
    const response = await fetchFresh(file);
    if (!response.ok) throw new Error(`${file}: the server answers ${response.status}`);
    bytes = await response.arrayBuffer();
    kind = kindOf(response.headers);
    if (!(await isOurs(file, bytes))) throw new Error(`${file} is of another build`);
  }
  try {
    await keep(cache, file, bytes, kind);
  } catch (error) {
    if (!(error instanceof StoreError) || !copy) throw error;
    // The store is full: the copy before makes room, once its bytes are in hand.
    await before.delete(addressOf(file));
    await keep(cache, file, bytes, kind);
  }
}

/// Gathers this build's copy of every file that the builds before had kept, one by one. Throws if
/// one cannot be had, so that the browser keeps the build before, whole. Where the store is full,
/// what this build could not take stays where it was, to be read from there (storesToLookIn).
async function gatherWhole() {
  let where;
  let cache;
  try {
    where = await keptBefore();
    cache = await open(kKept);
  } catch {
    return;
  }
  const files = [...where.keys()];
  let done = 0;
  const gather = async (file) => {
    await gatherFile(cache, file, where.get(file));
    await tellPages({ installing: ++done, of: files.length });
  };
  try {
    for (let next = 0; next < files.length; next += kAtOnce) {
      await Promise.all(files.slice(next, next + kAtOnce).map(gather));
    }
  } catch (error) {
    if (!(error instanceof StoreError)) throw error;
  }
}

/// Once this build has taken over, the stores of the builds before hold only what a full store
/// left there and is this build's too: each goes once it holds nothing else.
async function clearBefore() {
  const ours = await caches.open(kKept);
  for (const name of await caches.keys()) {
    if (!name.startsWith(kOurs) || name === kKept) continue;
    const before = await caches.open(name);
    for (const request of await before.keys()) {
      const file = request.url.startsWith(kRoot.href) ? request.url.slice(kRoot.href.length) : null;
      const copy = file !== null && Object.hasOwn(kSite.files, file) && !(await ours.match(request))
        ? await before.match(request) : null;
      const bytes = copy && (await copy.arrayBuffer());
      if (bytes && (await isOurs(file, bytes))) {
        // Kept there while this build was being installed, as the build before played on.
        try {
          await keep(ours, file, bytes, kindOf(copy.headers));
        } catch (error) {
          if (error instanceof StoreError) continue;  // Read from there until there is room.
          throw error;
        }
      }
      await before.delete(request);
    }
    if ((await before.keys()).length === 0) await caches.delete(name);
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
        await clearBefore();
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
  const came = event.data?.ninetyIsles?.came;
  if (Array.isArray(came)) event.waitUntil(keepCame(came.filter((address) => typeof address === "string")));
});

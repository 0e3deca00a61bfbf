// The site's worker's new build: installed whole in the background from what the builds before
// kept, taking their files over one by one, and taking over once no other tab plays on the build
// before.

import { keepCame, keepHanded } from "./page_files.js";
import { addressOf, gamePages, kAtOnce, kKept, kOurs, kRoot, kSite, kUnpacked, tellPages } from "./site.js";
import { StoreError, hashOf, isOurs, keep, keepNow, keepRefused, kindOf, open, unpackedOf, withRoomLock } from "./store.js";
import { fetchWatched } from "./wholes.js";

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

/// This build's `file` from the server, as { bytes, kind }, by the worker's one watched fetch: a
/// connection that stands still is broken off (fetchWatched), and the install fails, leaving the
/// build before whole, for the browser to try again later; it would otherwise hold the install, and
/// every page that waits for it, without end. Calls `came` as bytes come. Throws if the server does
/// not answer with it, or not in time.
async function fetchInTime(file, came) {
  const response = await fetchWatched(file, null, came);
  if (!response.ok) {
    await response.body?.cancel().catch(() => {});
    throw new Error(`${file}: the server answers ${response.status}`);
  }
  return { bytes: await response.arrayBuffer(), kind: kindOf(response.headers) };
}

/// Takes this build's `file` into `cache`: the copy of a build before if its bytes are this
/// build's, else the server's. Throws if it cannot be had; StoreError if the store refuses the
/// server's even in the room that keepInRoom makes. Where the store refuses a copy that is this
/// build's too, that copy stays where it is, and is read from there (storesToLookIn): moved, it
/// would be lost if the room that it left were taken meanwhile, as the build before's pages keep
/// what they fetch. Sets `store.full` once the store has refused a file, and notes in
/// `store.copies` each copy that it made, in `store.copying` while it makes one.
async function gatherFile(cache, file, before, store, came) {
  if (await cache.match(addressOf(file))) return;
  const copy = await before.match(addressOf(file));
  const old = copy && { before, bytes: await copy.arrayBuffer(), kind: kindOf(copy.headers) };
  if (old && (await isOurs(file, old.bytes))) {
    // Where the store has refused a file already, one that may stay where it is does, untried.
    if (store.full) return;
    const copying = keep(cache, file, old.bytes, old.kind).then(
      () => void store.copies.push({ file, before }),
      (error) => {
        if (!(error instanceof StoreError)) throw error;
        store.full = true;
      },
    );
    store.copying.add(copying);
    return copying.finally(() => store.copying.delete(copying));
  }
  const { bytes, kind } = await fetchInTime(file, came);
  if (!(await isOurs(file, bytes))) throw new Error(`${file} is of another build`);
  await keepInRoom(cache, file, bytes, kind, store, old);
}

/// Keeps this build's `file`, which no store holds, in `cache`. Where the store is full, it takes
/// the room of the copies that this install made, one at a time, as each is still read where it
/// came from (once those on their way have landed, which could take the room that one left); and
/// then of `old`, another build's copy of it before, which goes back where even that room is not
/// enough, and is noted in `store.displaced` otherwise. The room is made and taken under the room's
/// lock (withRoomLock): the build before keeps what its pages fetch meanwhile. Throws StoreError
/// where there is no room even so.
async function keepInRoom(cache, file, bytes, kind, store, old) {
  const fits = async (keeping) => {
    try {
      await keeping(cache, file, bytes, kind);
      return true;
    } catch (error) {
      if (!(error instanceof StoreError)) throw error;
      store.full = true;
      return false;
    }
  };
  if (await fits(keep)) return;
  await Promise.allSettled(store.copying);
  await withRoomLock(async () => {
    for (let copy = store.copies.pop(); copy; copy = store.copies.pop()) {
      if ((await dropCopy(cache, copy)) && (await fits(keepNow))) return;
    }
    if (old) {
      await old.before.delete(addressOf(file));
      if (await fits(keepNow)) return void store.displaced.push({ file, ...old });
      await keepNow(old.before, file, old.bytes, old.kind).catch(() => {});
    }
    throw new StoreError(`no room for ${file}`);
  });
}

/// Drops from `cache` the copy of `file` that this install made from `before`, where `before` still
/// holds it, and says whether it did: the file is read from there meanwhile (storesToLookIn). Its
/// unpacked file goes with it where `before` holds that too.
async function dropCopy(cache, { file, before }) {
  if (!(await before.match(addressOf(file)))) return false;
  await cache.delete(addressOf(file));
  const unpackedFile = unpackedOf(file);
  if (unpackedFile && (await before.match(addressOf(unpackedFile)))) await cache.delete(addressOf(unpackedFile));
  return true;
}

/// Where the install fails, the build before plays on: each of its copies that made room for this
/// build's goes back in the room of this build's.
async function giveBack(cache, displaced) {
  for (const { file, before, bytes, kind } of displaced) {
    await cache.delete(addressOf(file)).catch(() => {});
    await keep(before, file, bytes, kind).catch(() => {});
  }
}

/// Gathers this build's copy of every file that the builds before had kept, a few at once, and one
/// at a time once the store is full, so that no two files race for the room that one made. Throws
/// if one cannot be had, or if the stores cannot be read, so that the browser keeps the build
/// before, whole, and tries again later. Where the store is full, what this build could not take
/// stays where it was, to be read from there (storesToLookIn); a file that it must fetch and that
/// finds no room even so ends the gathering.
export async function gatherWhole() {
  const where = await keptBefore();
  const cache = await open(kKept);
  const files = [...where.keys()];
  let next = 0;
  let done = 0;
  let stopped = null;
  const store = { full: false, copying: new Set(), copies: [], displaced: [] };
  // The pages that wait for this build hear that it goes on: from the start, as each file is
  // taken, and while the bytes of one come, about once a second.
  let told = Date.now();
  const tell = () => {
    told = Date.now();
    return tellPages({ installing: done, of: files.length });
  };
  const came = () => Date.now() - told >= 1000 && tell().catch(() => {});
  await tell().catch(() => {});
  const gatherer = async (first) => {
    while (next < files.length && !stopped && (first || !store.full)) {
      const file = files[next++];
      try {
        await gatherFile(cache, file, where.get(file), store, came);
        ++done;
        await tell();
      } catch (error) {
        stopped ??= error;
      }
    }
  };
  await Promise.all(Array.from({ length: kAtOnce }, (_, index) => gatherer(index === 0)));
  if (stopped && !(stopped instanceof StoreError)) {
    await giveBack(cache, store.displaced);
    throw stopped;
  }
}

/// Once this build has taken over, the stores of the builds before hold only what a full store
/// left there and is this build's too: each goes once it holds nothing else. Behind the title, as
/// the pages wait for nothing of it: what has not moved yet is read from where it is
/// (storesToLookIn). Once the store refuses a file, the rest of this build's stays where it is too,
/// for the next build to take over; another build's copy goes all the same, as no build that plays
/// reads it, and what the store refused this build meanwhile is kept in the room that it leaves
/// (keepRefused). While a newer build installs or waits, its store is no store before.
export async function clearBefore() {
  const newer = () => Boolean(self.registration.installing || self.registration.waiting);
  if (newer()) return;
  const ours = await caches.open(kKept);
  const held = new Set((await ours.keys()).map((request) => request.url));
  let full = false;
  for (const name of await caches.keys()) {
    if (!name.startsWith(kOurs) || name === kKept || newer()) continue;
    const before = await caches.open(name);
    // What goes, and whether anything stays: the store goes whole, at once, where nothing does.
    const goes = [];
    let stays = false;
    for (const request of await before.keys()) {
      const file = request.url.startsWith(kRoot.href) ? request.url.slice(kRoot.href.length) : null;
      const listed = file !== null && (Object.hasOwn(kSite.files, file) || Object.hasOwn(kUnpacked, file));
      if (listed && !held.has(request.url)) {
        // Kept there while this build was being installed, as the build before played on.
        const copy = await before.match(request);
        const bytes = copy && (await copy.arrayBuffer());
        if (bytes && (await isThisBuilds(file, bytes))) {
          // Read from there until there is room.
          full = full || !(await takeCopy(ours, file, bytes, copy.headers));
          if (full) {
            stays = true;
            continue;
          }
        }
      }
      goes.push(request);
    }
    if (!stays) {
      await caches.delete(name);
      continue;
    }
    for (const request of goes) await before.delete(request);
  }
  await keepRefused(ours);
}

/// Whether `bytes` are this build's `file`: a file of the list, or the program or its script
/// unpacked, by the hash that labels it.
async function isThisBuilds(file, bytes) {
  if (!Object.hasOwn(kUnpacked, file)) return isOurs(file, bytes);
  return (await hashOf(bytes)) === kSite.unpacked[kUnpacked[file].packed];
}

/// Keeps in `ours` the copy of `file`, `bytes` of this build's with the `headers` that a store
/// before holds them with, and says whether the store took it.
async function takeCopy(ours, file, bytes, headers) {
  const unpackedFile = Object.hasOwn(kUnpacked, file);
  try {
    if (unpackedFile) await withRoomLock(() => ours.put(addressOf(file), new Response(bytes, { headers })));
    else await keep(ours, file, bytes, kindOf(headers));
    return true;
  } catch (error) {
    // keep says a refusal as StoreError; the store's own put, as whatever it refuses with.
    if (unpackedFile || error instanceof StoreError) return false;
    throw error;
  }
}

/// A worker fetched under the name of another build than its own (worker.js?build=…, as a page
/// asks for the build that the server names) is that build only where the server names this one
/// now: it may be the worker before, during a deploy that has not copied this one yet, which would
/// otherwise stand for the new build until the next. Throws if it is not, and the browser keeps
/// the build before and tries again later.
async function namedSo() {
  const named = new URL(self.location.href).searchParams.get("build");
  if (!named || !kSite.page || named === kSite.page) return;
  const address = new URL(`build.txt?${Date.now().toString(36)}`, kRoot);
  const response = await fetch(address, { cache: "no-store", credentials: "same-origin" });
  const server = response.ok ? (await response.text()).trim() : "";
  if (server !== kSite.page) throw new Error(`the server names build ${server || "none"}, not this one`);
}

self.addEventListener("install", (event) => {
  // The first build of all has nothing to replace: the page that waits for it goes on at once, and
  // its files are kept as it fetches them.
  if (!self.registration.active) {
    event.waitUntil(namedSo().then(() => self.skipWaiting()));
    return;
  }
  event.waitUntil(namedSo().then(gatherWhole));
});

/// Whether this worker has taken over since it started, and not yet cleared the stores before.
let tookOver = false;

// Every request of the pages waits for the activation: it only takes them over, and the stores
// before are cleared behind the title (clearBefore).
self.addEventListener("activate", (event) => {
  tookOver = true;
  event.waitUntil(self.clients.claim().catch(() => {}));
});

/// Clears the stores before once, where this worker has taken over: a worker that plays on the
/// build before would take a newer build's store for one before. One stopped first leaves them to
/// the next build's, and meanwhile its files are read from there.
export function clearAfterTakingOver() {
  if (!tookOver) return Promise.resolve();
  tookOver = false;
  return clearBefore();
}

/// A page that opens while this build waits asks it to take over, and reloads. It does so only if
/// no other page of the game plays on the build before, which would otherwise get this build's
/// files: another page of the site, in the game's folder or not, takes none of them.
async function takeOver(asker) {
  const alone = (await gamePages()).every((page) => page.id === asker.id);
  if (alone) await self.skipWaiting();
  asker.postMessage({ ninetyIsles: { takingOver: alone } });
}

self.addEventListener("message", (event) => {
  if (event.data === "ninety-isles: take over" && event.source) event.waitUntil(takeOver(event.source));
  // The pieces that a page fetched past this worker, handed as this worker takes it over and as
  // each comes after that.
  const { came, held, pieces, coming, gone } = event.data?.ninetyIsles ?? {};
  if (Array.isArray(pieces)) event.waitUntil(keepHanded(pieces, coming, gone).catch(() => {}));
  // What a page fetched past this worker, kept: the page is told then, to keep the program and its
  // script as the browser keeps them compiled.
  if (!Array.isArray(came)) return;
  const kept = keepCame(came.filter((address) => typeof address === "string"), Object(held));
  event.waitUntil(kept.then(() => event.source?.postMessage({ ninetyIsles: { keptWhatCame: true } })));
});

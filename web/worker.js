// Keeps the site's files in the browser, so that a return visit asks the server for nothing that it
// already has, and the game opens without a network.
//
// The build writes into this file the list of every file of the site with a hash of its contents,
// so that each build is a worker of its own, which the browser finds at the next visit. A build's
// files are kept together under a name of the game's own with the build's hash in it, and they are
// taken only from there: a visit never mixes two builds. A file is kept as the page first fetches
// it, so that nothing comes twice. The store is never trusted over the server: a kept file is
// checked against its hash each time that it is read, one that fails is dropped and fetched again,
// and a page is never given a file of a newer build. A new build installs whole, in the background,
// before it takes over: it copies what has not changed from the build before and fetches the rest,
// and the next visit reloads into it. A store that is full or refused only means that files come
// from the server again.
"use strict";

const kSite = /* the site's files */ { build: "", files: {} };

const kOurs = "ninety-isles-";
const kKept = kOurs + kSite.build;
const kRoot = new URL("./", self.location.href);
/// How many files an update fetches at once.
const kAtOnce = 4;
/// The program comes packed, and is kept unpacked beside it as well, with the type of a program, so
/// that a return visit compiles it as it streams in from the store, unpacking nothing.
const kPacked = "ninety-isles.wasm.gz";
const kProgram = "ninety-isles.wasm";
const kProgramType = "application/wasm";

/// The file of the list that a request asks for, or null if it is none of ours.
function fileOf(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  if (url.origin !== kRoot.origin || !url.pathname.startsWith(kRoot.pathname)) return null;
  let file = url.pathname.slice(kRoot.pathname.length);
  if (request.mode === "navigate") {
    if (file === "") file = "index.html";
  } else if (url.search) {
    return null;
  }
  return Object.hasOwn(kSite.files, file) || file === kProgram ? file : null;
}

function addressOf(file) {
  return new URL(file, kRoot).href;
}

async function hashOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest.subarray(0, 8), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

/// Whether `bytes` are this build's `file`.
async function isOurs(file, bytes) {
  return (await hashOf(bytes)) === kSite.files[file];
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

/// Keeps `bytes`, which are this build's `file`, in `cache`. Throws StoreError.
async function keep(cache, file, bytes, type) {
  const headers = new Headers({ "Content-Length": String(bytes.byteLength) });
  if (type) headers.set("Content-Type", type);
  try {
    await cache.put(addressOf(file), new Response(bytes, { headers }));
  } catch (error) {
    throw new StoreError(String(error));
  }
  if (file === kPacked) await keepUnpacked(cache, bytes);
}

/// The unpacked program, from the packed one, which is this build's.
const unpacked = (packed) => new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();

/// Keeps the unpacked program beside the packed one, with the hash of its bytes, which it is
/// checked against as it is read. Where it cannot be kept, it is unpacked again when it is asked for.
async function keepUnpacked(cache, packed) {
  try {
    const bytes = await unpacked(packed);
    const headers = { "Content-Type": kProgramType, "Content-Length": String(bytes.byteLength), "X-Hash": await hashOf(bytes) };
    await cache.put(addressOf(kProgram), new Response(bytes, { headers }));
  } catch {
    // Unpacked anew at the next visit.
  }
}

/// The unpacked program, for the page to compile as it streams in: the kept copy itself, as the
/// store gives it; or else unpacked from the packed one.
async function answerProgram(event) {
  try {
    const cache = await caches.open(kKept);
    const found = await cache.match(addressOf(kProgram));
    if (found && (await hashOf(await found.clone().arrayBuffer())) === found.headers.get("X-Hash")) return found;
    await cache.delete(addressOf(kProgram));
  } catch {
    // Unpacked from the packed one.
  }
  const keptPacked = await kept(kPacked);
  const packed = keptPacked ?? (await fetchFresh(kPacked));
  const bytes = packed.ok ? await packed.arrayBuffer() : null;
  // The page then asks for the packed one, which says what is wrong with it.
  if (!bytes || !(await isOurs(kPacked, bytes))) return Response.error();
  if (keptPacked) event.waitUntil(open(kKept).then((cache) => keepUnpacked(cache, bytes), () => {}));
  else event.waitUntil(keepFetched(kPacked, bytes, packed.headers.get("Content-Type")));
  return new Response(await unpacked(bytes), { headers: { "Content-Type": kProgramType } });
}

/// This build's kept copy of `file`, read whole, or null. A copy whose bytes are not the file's,
/// as a disk or a browser may leave it, is dropped: the server's is fetched in its place.
async function kept(file) {
  try {
    const cache = await caches.open(kKept);
    const found = await cache.match(addressOf(file));
    if (!found) return null;
    const bytes = await found.arrayBuffer();
    if (await isOurs(file, bytes)) return new Response(bytes, { headers: found.headers });
    await cache.delete(addressOf(file));
  } catch {
    // Fetched from the server, as if it had never been kept.
  }
  return null;
}

/// From the server, past any copy that the browser's own cache holds, which may be of another build.
/// A `signal` of the page's request breaks it off with the page's.
function fetchFresh(file, signal) {
  return fetch(addressOf(file), { cache: "no-cache", credentials: "same-origin", signal });
}

/// Whether the server holds a newer build than this one, which the browser then installs.
const newerBuild = () =>
  self.registration.update().then(() => Boolean(self.registration.installing || self.registration.waiting), () => false);

/// Tells the page that asked for `file` that the server holds another build's, which it may take.
function anotherBuild(clientId, file) {
  if (clientId) self.clients.get(clientId).then((page) => page?.postMessage({ ninetyIsles: { anotherBuild: file } }));
}

/// The server's `response` as it comes, for the page, which is kept once it has come whole. Its
/// last bytes are held until the whole has been checked: a file of a newer build breaks off there,
/// as a page of this build must never be given one, and the page is told. Calls `over` once it is
/// over, either way.
function checked(file, response, { clientId, over }) {
  const reader = response.body.getReader();
  const chunks = [];
  let held = null;
  const end = async (stream) => {
    const bytes = await new Blob(chunks).arrayBuffer();
    const ours = await isOurs(file, bytes);
    if (!ours && (await newerBuild())) {
      anotherBuild(clientId, file);
      throw new Error(`the server holds another build's ${file}`);
    }
    // A file that is no build's, broken on the server, is the page's to find so: it is not kept.
    if (held) stream.enqueue(held);
    stream.close();
    over(ours && keepFetched(file, bytes, response.headers.get("Content-Type")));
  };
  const body = new ReadableStream({
    async pull(stream) {
      try {
        const { value, done } = await reader.read();
        if (done) return await end(stream);
        if (held) stream.enqueue(held);
        held = value;
        chunks.push(value);
      } catch (error) {
        over();
        throw error;
      }
    },
    cancel(reason) {
      over();
      return reader.cancel(reason);
    },
  });
  const { status, statusText, headers } = response;
  return new Response(body, { status, statusText, headers });
}

/// Not kept, where the store refuses: it comes from the server next time too.
const keepFetched = (...args) => open(kKept).then((cache) => keep(cache, ...args)).catch(() => {});

/// A page of another build than this one's, which the server holds by now, is that build's own to
/// open: it finds its worker, and is kept by it.
async function freshPage(file, response) {
  const bytes = await response.arrayBuffer();
  if (await isOurs(file, bytes)) await keepFetched(file, bytes, response.headers.get("Content-Type"));
  else self.registration.update().catch(() => {});
  const { status, statusText, headers } = response;
  return new Response(bytes, { status, statusText, headers });
}

async function answer(event, file) {
  const found = await kept(file);
  if (found) return found;
  const response = await fetchFresh(file, event.request.signal);
  if (!response.ok || !response.body) return response;
  if (event.request.mode === "navigate") return freshPage(file, response);
  let over;
  event.waitUntil(new Promise((resolve) => (over = resolve)));
  return checked(file, response, { clientId: event.clientId, over });
}

/// The page that registered the first build, with its script written in, was fetched before there
/// was a worker to keep it, and so were the program and its script, which the page asks for at
/// once. They are taken for keeping from the browser's own copy once the sounds are asked for,
/// which the title does not wait for; only a copy of another build is fetched again.
const kPage = ["index.html", "ninety-isles.js.gz", "ninety-isles.wasm.gz"];
let pageKept = false;

/// The browser holds the page under the address that it was opened by.
const addressesOf = (file) => (file === "index.html" ? [kRoot.href, addressOf(file)] : [addressOf(file)]);

async function keepPageFile(cache, file) {
  if (await cache.match(addressOf(file))) return;
  const cached = { cache: "only-if-cached", mode: "same-origin" };
  const asks = addressesOf(file).map((address) => [address, cached]);
  for (const [address, how] of [...asks, [addressOf(file), { cache: "no-cache" }]]) {
    const response = await fetch(address, { ...how, credentials: "same-origin" }).catch(() => null);
    if (!response?.ok) continue;
    const bytes = await response.arrayBuffer();
    if (await isOurs(file, bytes)) return keep(cache, file, bytes, response.headers.get("Content-Type"));
  }
}

async function keepPage() {
  try {
    const cache = await open(kKept);
    for (const file of kPage) await keepPageFile(cache, file);
  } catch {
    // Fetched again at the next visit.
  }
}

/// The pieces of each file that have passed on their way from the server to the page, by where
/// each begins, until the file is whole: a file is checked, and kept, only whole. The page may have
/// several pieces of a file on their way at once, which may pass in any order.
const passing = new Map();
/// How many pieces of each file are on their way from the server.
const onItsWay = new Map();

/// Notes `bytes` from `from` on, a piece of a file of `length` that comes by its ranges. Gives the
/// file's pieces in order once it is whole; `missed` if a piece that ends it has come and an
/// earlier one never passed, nor is on its way; or else nothing.
function notePiece(file, from, bytes, length) {
  const pieces = passing.get(file) ?? new Map();
  passing.set(file, pieces.set(from, bytes));
  const ordered = [...pieces].sort(([one], [other]) => one - other);
  let next = 0;
  for (const [start, piece] of ordered) {
    if (start !== next) break;
    next += piece.byteLength;
  }
  if (next >= length) {
    passing.delete(file);
    return { whole: ordered.map(([, piece]) => piece) };
  }
  if (from + bytes.byteLength >= length && !onItsWay.get(file)) {
    passing.delete(file);
    return { missed: true };
  }
  return {};
}

/// This build's whole `file` from the server, or null if the server holds another's.
async function checkedWhole(file) {
  const response = await fetchFresh(file);
  const bytes = response.ok ? await response.arrayBuffer() : null;
  return bytes && (await isOurs(file, bytes)) ? bytes : null;
}

/// A piece of a file, which the page asks for by its range: from the kept file if there is one, or
/// else from the server. The piece that makes a file whole is held until the whole has been
/// checked, as a file fetched whole is, and the file is kept then. Were an earlier piece never seen
/// to pass, nor on its way, once the file's end has come, the whole is fetched again to be checked.
async function answerPiece(event, file) {
  const asked = event.request.headers.get("range");
  // On its way from the moment it is asked for, so that a piece after it that passes meanwhile
  // waits for it rather than have the whole fetched again.
  onItsWay.set(file, (onItsWay.get(file) ?? 0) + 1);
  let response;
  let range;
  let bytes;
  try {
    const found = await kept(file);
    if (found) return slice(await found.blob(), asked);
    // Past the browser's own cache, which would let only one piece of a file be on its way at once.
    // Broken off with the page's request, as the game's line does with one that has stalled.
    const { signal } = event.request;
    response = await fetch(addressOf(file), { cache: "no-store", credentials: "same-origin", headers: { range: asked }, signal });
    range = /^bytes (\d+)-(\d+)\/(\d+)$/.exec(response.headers.get("Content-Range") ?? "");
    bytes = response.status === 206 && range ? await response.arrayBuffer() : null;
  } finally {
    onItsWay.set(file, onItsWay.get(file) - 1);
  }
  if (!bytes) {
    if (!response.ok || !response.body) return response;
    let over;
    event.waitUntil(new Promise((resolve) => (over = resolve)));
    return checked(file, response, { clientId: event.clientId, over });  // It came whole.
  }
  const [from, length] = [Number(range[1]), Number(range[3])];
  const noted = notePiece(file, from, bytes, length);
  const { status, statusText, headers } = response;
  if (!noted.whole && !noted.missed) return new Response(bytes, { status, statusText, headers });
  const whole = noted.whole ? await new Blob(noted.whole).arrayBuffer() : await checkedWhole(file);
  if (!whole || !(await isOurs(file, whole))) {
    anotherBuild(event.clientId, file);
    throw new Error(`the server holds another build's ${file}`);
  }
  event.waitUntil(keepFetched(file, whole, null));
  return noted.whole ? new Response(bytes, { status, statusText, headers }) : slice(new Blob([whole]), asked);
}

/// The range `asked` of the `whole` file, as the server would answer it.
function slice(whole, asked) {
  const range = /^bytes=(\d+)-(\d*)$/.exec(asked);
  const from = range ? Number(range[1]) : 0;
  const end = Math.min(range && range[2] !== "" ? Number(range[2]) + 1 : whole.size, whole.size);
  if (from >= end) return new Response(null, { status: 416, headers: { "Content-Range": `bytes */${whole.size}` } });
  return new Response(whole.slice(from, end), {
    status: 206,
    headers: { "Content-Range": `bytes ${from}-${end - 1}/${whole.size}`, "Content-Length": String(end - from) },
  });
}

self.addEventListener("fetch", (event) => {
  const file = fileOf(event.request);
  if (file === null) return;
  const piece = event.request.headers.has("range");
  if (file === kProgram) event.respondWith(answerProgram(event));
  else event.respondWith(piece ? answerPiece(event, file) : answer(event, file));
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
/// build's, else the server's. Throws if it cannot be had; StoreError if the store refuses.
async function gatherFile(cache, file, before) {
  if (await cache.match(addressOf(file))) return;
  const copy = await before.match(addressOf(file));
  if (copy) {
    const bytes = await copy.arrayBuffer();
    if (await isOurs(file, bytes)) return keep(cache, file, bytes, copy.headers.get("Content-Type"));
  }
  const response = await fetchFresh(file);
  if (!response.ok) throw new Error(`${file}: the server answers ${response.status}`);
  const bytes = await response.arrayBuffer();
  if (!(await isOurs(file, bytes))) throw new Error(`${file} is of another build`);
  await keep(cache, file, bytes, response.headers.get("Content-Type"));
}

/// Gathers this build's copy of every file that the builds before had kept. Throws if one cannot be
/// had, so that the browser keeps the build before, whole; a store that refuses leaves none kept.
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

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

const kSite = /* the site's files */ { build: "", files: {}, unpacked: {} };

const kOurs = "ninety-isles-";
const kKept = kOurs + kSite.build;
const kRoot = new URL("./", self.location.href);
/// How many files an update fetches at once.
const kAtOnce = 4;
/// The program comes packed, and is kept unpacked beside it as well, with the type of a program, so
/// that the browser compiles it as it streams in and keeps what it compiled with the kept copy.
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

/// Whether `bytes` are this build's `file`: for a file that the build packed with gzip, also what
/// it unpacks to, as a host that sends it with `Content-Encoding: gzip` has the browser unpack it.
async function isOurs(file, bytes) {
  const hash = await hashOf(bytes);
  return hash === kSite.files[file] || hash === kSite.unpacked?.[file];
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

/// What a response says of its bytes that a kept copy says too: their type, which the program is
/// compiled by as it comes, and whether the browser unpacked them on their way.
function kindOf(headers) {
  return { type: headers.get("Content-Type"), encoding: headers.get("Content-Encoding") };
}

function headersOf(size, { type, encoding }) {
  const headers = new Headers({ "Content-Length": String(size) });
  if (type) headers.set("Content-Type", type);
  if (encoding) headers.set("Content-Encoding", encoding);
  return headers;
}

/// Keeps `bytes`, which are this build's `file`, in `cache`, of the `kind` that they came as.
/// Throws StoreError.
async function keep(cache, file, bytes, kind) {
  try {
    await cache.put(addressOf(file), new Response(bytes, { headers: headersOf(bytes.byteLength, kind) }));
  } catch (error) {
    throw new StoreError(String(error));
  }
  if (file === kPacked) await keepUnpacked(cache, bytes);
}

/// The unpacked program, from the packed one, which is this build's: or the packed one's bytes
/// themselves, where a host sent it with `Content-Encoding` and the browser unpacked it.
async function unpacked(packed) {
  const head = new Uint8Array(packed, 0, Math.min(2, packed.byteLength));
  if (!(head[0] === 0x1f && head[1] === 0x8b)) return packed;
  return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
}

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
/// store gives it, which the browser then keeps compiled; or else unpacked from the packed one.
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
  let bytes = null;
  let kind;
  if (keptPacked) {
    bytes = await keptPacked.bytes.arrayBuffer();
  } else {
    const response = await fetchFresh(kPacked);
    if (response.ok) [bytes, kind] = [await response.arrayBuffer(), kindOf(response.headers)];
  }
  // The page then asks for the packed one, which says what is wrong with it.
  if (!bytes || !(await isOurs(kPacked, bytes))) return Response.error();
  if (keptPacked) event.waitUntil(open(kKept).then((cache) => keepUnpacked(cache, bytes), () => {}));
  else event.waitUntil(keepFetched(kPacked, bytes, kind));
  return new Response(await unpacked(bytes), { headers: { "Content-Type": kProgramType } });
}

/// The kept files checked in this visit, by name: each is read and checked once, and its pieces are
/// slices of the checked copy. A visit begins when a page opens, as the store may have been
/// damaged since the last.
const checkedCopies = new Map();

/// This build's kept copy of `file`, as { bytes, kind }, or null. A copy whose bytes are not the
/// file's, as a disk or a browser may leave it, is dropped: the server's is fetched in its place.
function kept(file) {
  if (!checkedCopies.has(file)) {
    const copy = checkKept(file);
    checkedCopies.set(file, copy);
    copy.then((found) => found || checkedCopies.get(file) !== copy || checkedCopies.delete(file));
  }
  return checkedCopies.get(file);
}

/// The stores to look in for a kept file: this build's, then those of builds before that a full
/// store left some of their files in, which are this build's too where their bytes are.
async function storesToLookIn() {
  const before = (await caches.keys()).filter((name) => name.startsWith(kOurs) && name !== kKept);
  return [kKept, ...before];
}

async function checkKept(file) {
  try {
    for (const name of await storesToLookIn()) {
      const cache = await caches.open(name);
      const found = await cache.match(addressOf(file));
      if (!found) continue;
      const bytes = await found.arrayBuffer();
      if (await isOurs(file, bytes)) return { bytes: new Blob([bytes]), kind: kindOf(found.headers) };
      if (name === kKept) await cache.delete(addressOf(file));
    }
  } catch {
    // Fetched from the server, as if it had never been kept.
  }
  return null;
}

/// The whole of a checked copy, as the server would answer for it.
function wholeResponse({ bytes, kind }) {
  return new Response(bytes, { headers: headersOf(bytes.size, kind) });
}

/// From the server, past any copy that the browser's own cache holds, which may be of another build.
function fetchFresh(file) {
  return fetch(addressOf(file), { cache: "no-cache", credentials: "same-origin" });
}

/// Whether the server holds a newer build than this one, which the browser then installs.
async function newerBuild() {
  const found = () => Boolean(self.registration.installing || self.registration.waiting);
  if (found()) return true;
  await self.registration.update().catch(() => {});
  return found();
}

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
    // One cut short is the page's to find so, by its length.
    const whole = bytes.byteLength >= Number(response.headers.get("Content-Length") ?? 0);
    if (!ours && whole && !noBuilds.has(file)) {
      // Maybe a deploy under way, whose worker comes last: the page's next ask for it waits for it
      // to be fetched again meanwhile (checkedWhole).
      checkedWhole(file, clientId).catch(() => {});
      throw new Error(`${file} is no build's yet`);
    }
    // A file that is no build's, broken on the server, is the page's to find so: it is not kept.
    if (held) stream.enqueue(held);
    stream.close();
    over(ours && keepFetched(file, bytes, kindOf(response.headers)));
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

/// Not kept, where the store refuses: it comes from the server next time too. Its bytes are this
/// build's, checked: they are the visit's checked copy from now on.
function keepFetched(file, bytes, kind) {
  checkedCopies.set(file, Promise.resolve({ bytes: new Blob([bytes]), kind }));
  return open(kKept).then((cache) => keep(cache, file, bytes, kind)).catch(() => {});
}

/// A page of another build than this one's, which the server holds by now, is that build's own to
/// open: it finds its worker, and is kept by it.
async function freshPage(file, response) {
  const bytes = await response.arrayBuffer();
  if (await isOurs(file, bytes)) await keepFetched(file, bytes, kindOf(response.headers));
  else self.registration.update().catch(() => {});
  const { status, statusText, headers } = response;
  return new Response(bytes, { status, statusText, headers });
}

async function answer(event, file) {
  if (event.request.mode === "navigate") checkedCopies.clear();
  const found = (await kept(file)) ?? (await fetchingWhole.get(file)?.catch(() => null));
  if (found) return wholeResponse(found);
  const response = await fetchFresh(file);
  if (!response.ok || !response.body) return response;
  if (event.request.mode === "navigate") return freshPage(file, response);
  return streamChecked(event, file, response);
}

/// The whole files on their way to a page, checked as they come (checked), by name: each gives the
/// checked copy once it is whole and this build's, or else null. A whole file that the pieces of
/// one need meanwhile is taken from there rather than fetched once more.
const streaming = new Map();

function streamChecked(event, file, response) {
  let over;
  const done = new Promise((resolve) => (over = resolve));
  event.waitUntil(done);
  const whole = done.then(() => checkedCopies.get(file) ?? null);
  streaming.set(file, whole);
  whole.finally(() => streaming.get(file) === whole && streaming.delete(file));
  return checked(file, response, { clientId: event.clientId, over });
}

/// The page that registered the first build, with its script written in, was fetched before there
/// was a worker to keep it. It is taken for keeping from the browser's own copy once the sounds are
/// asked for, which the title does not wait for; only a copy of another build is fetched again.
const kPage = ["index.html"];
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
    if (await isOurs(file, bytes)) return keep(cache, file, bytes, kindOf(response.headers));
  }
}

async function keepPage() {
  try {
    const cache = await open(kKept);
    for (const file of kPage) await keepPageFile(cache, file);
  } catch {
    // Fetched again at the next visit.
  }
  // A page that this worker took over late fetched some files past it: the program, and what the
  // title asked for meanwhile. Each page says what it fetched, and what is not kept is kept then.
  await tellPages({ whatCame: true });
}

/// Keeps those of `addresses`, the files that a page fetched, that are this build's and not kept.
async function keepCame(addresses) {
  try {
    const cache = await open(kKept);
    const files = new Set(addresses.map((address) => fileOf(new Request(address))).filter((file) => Object.hasOwn(kSite.files, file)));
    for (const file of files) await keepPageFile(cache, file);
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

/// The validator of each file that the server gave with a piece of it, which the next pieces carry
/// as If-Range: a server whose file has changed meanwhile answers with the whole new one.
const validators = new Map();

function noteValidator(file, response) {
  const tag = response.headers.get("ETag");
  const validator = tag && !tag.startsWith("W/") ? tag : response.headers.get("Last-Modified");
  if (validator) validators.set(file, validator);
}

/// How long a file that the server holds and no build has is taken for one of a deploy under way,
/// which copies the worker last: it is fetched again, and the server asked for a new build, until
/// then. After that it is given as it is, and the page finds it broken.
const kDeploy = [1000, 2000, 4000, 8000, 15000];

/// The files that the server holds and no build has, once a deploy has had its time.
const noBuilds = new Set();

/// This build's whole `file` from the server, checked and kept, as { bytes, kind }. Throws if the
/// server holds a newer build's, which the page is told of, or if it cannot be reached; a file of
/// no build is given as it is once a deploy has had its time. One fetch a file at once.
const fetchingWhole = new Map();
function checkedWhole(file, clientId) {
  if (!fetchingWhole.has(file)) {
    const fetching = fetchWhole(file, clientId).finally(() => fetchingWhole.delete(file));
    fetchingWhole.set(file, fetching);
  }
  return fetchingWhole.get(file);
}

async function fetchWhole(file, clientId) {
  const streamed = await streaming.get(file)?.catch(() => null);
  if (streamed) return streamed;
  for (let tries = 0; ; ++tries) {
    const response = await fetchFresh(file);
    if (!response.ok) throw new Error(`${file}: the server answers ${response.status}`);
    noteValidator(file, response);
    const bytes = await response.arrayBuffer();
    const kind = kindOf(response.headers);
    if (await isOurs(file, bytes)) {
      await keepFetched(file, bytes, kind);
      return { bytes: new Blob([bytes]), kind };
    }
    if (await newerBuild()) {
      anotherBuild(clientId, file);
      throw new Error(`the server holds another build's ${file}`);
    }
    if (tries === kDeploy.length) {
      noBuilds.add(file);
      return { bytes: new Blob([bytes]), kind };
    }
    await new Promise((resolve) => setTimeout(resolve, kDeploy[tries]));
  }
}

/// The piece of `response` if it is just the range `asked`, whole, as { from, bytes, length }; or
/// else null: a server that sends another range, of a length not given, or fewer bytes.
async function pieceOf(response, asked) {
  const want = /^bytes=(\d+)-(\d*)$/.exec(asked);
  const got = /^bytes (\d+)-(\d+)\/(\d+)$/.exec(response.headers.get("Content-Range") ?? "");
  if (response.status !== 206 || !want || !got) return null;
  const [from, end, length] = [Number(got[1]), Number(got[2]), Number(got[3])];
  const last = want[2] === "" ? length - 1 : Math.min(Number(want[2]), length - 1);
  if (from !== Number(want[1]) || end !== last) return null;
  const bytes = await response.arrayBuffer().catch(() => null);
  return bytes?.byteLength === end - from + 1 ? { from, bytes, length } : null;
}

/// A piece of a file, which the page asks for by its range: from the kept file if there is one, or
/// else from the server. The page is given only bytes of this build's file: the piece that makes a
/// file whole is held until the whole has been checked, and the file is kept then. A piece that
/// misses, one that is not the range asked for, a whole that is not this build's, or a file's end
/// come before an earlier piece that was never seen to pass, is answered with the whole file,
/// fetched and checked, which the page takes in the place of every piece.
async function answerPiece(event, file) {
  const asked = event.request.headers.get("range");
  // On its way from the moment it is asked for, so that a piece after it that passes meanwhile
  // waits for it rather than have the whole fetched again.
  onItsWay.set(file, (onItsWay.get(file) ?? 0) + 1);
  let response;
  let piece;
  try {
    const found = await kept(file);
    if (found) return slice(found.bytes, asked);
    const headers = { range: asked };
    if (validators.has(file)) headers["If-Range"] = validators.get(file);
    // Past the browser's own cache, which would let only one piece of a file be on its way at once.
    response = await fetch(addressOf(file), { cache: "no-store", credentials: "same-origin", headers });
    noteValidator(file, response);
    if (response.status === 206) piece = await pieceOf(response, asked);
  } finally {
    onItsWay.set(file, onItsWay.get(file) - 1);
  }
  if (response.status !== 206) {
    if (!response.ok || !response.body) return response;
    return streamChecked(event, file, response);  // It came whole.
  }
  const whole = async () => wholeResponse(await checkedWhole(file, event.clientId));
  if (!piece) return whole();
  const noted = notePiece(file, piece.from, piece.bytes, piece.length);
  const answered = () => new Response(piece.bytes, { status: 206, headers: response.headers });
  if (noted.missed) return whole();
  if (!noted.whole) return answered();
  const bytes = await new Blob(noted.whole).arrayBuffer();
  if (!(await isOurs(file, bytes))) return whole();
  event.waitUntil(keepFetched(file, bytes, kindOf(response.headers)));
  return answered();
}

/// The range `asked` of the `whole` file, a Blob, as the server would answer it.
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

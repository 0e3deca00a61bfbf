// Keeps the site's files in the browser, so that a return visit asks the server for nothing that it
// already has, and the game opens without a network.
//
// The build writes into this file the list of every file of the site with a hash of its contents,
// so that each build is a worker of its own, which the browser finds at the next visit. A build's
// files are kept together under a name of the game's own with the build's hash in it, and they are
// taken only from there: a visit never mixes two builds. A file is kept as the page first fetches
// it, so that nothing comes twice. The store is never trusted over the server: a kept file is
// checked against its hash once a visit, one that fails is dropped and fetched again, and a page is
// never given a file of another build. A new build installs whole, in the background, before it
// takes over: it takes over what has not changed from the build before and fetches the rest, and
// the next visit reloads into it. A store that is full or refused only means that files come from
// the server again.
//
// The build joins its parts in where it says so (write_worker.mjs): the checked store
// (worker/store.js), the whole files on their way (worker/wholes.js), the pieces
// (worker/pieces.js) and the new build (worker/new_build.js).
"use strict";
// What the other parts of the worker define.
/* global answerPiece, answerUnpacked, checkedCopies, checkedWhole, clearAfterTakingOver, fetchWatched,
    isOurs, keep, kept, kindOf, noBuilds, noteWhole, open, wholeOnItsWay, wholeResponse */

const kSite = /* the site's files */ { build: "", files: {}, unpacked: {} };

const kOurs = "ninety-isles-";
const kKept = kOurs + kSite.build;
const kRoot = new URL("./", self.location.href);
/// How many files an update fetches at once.
const kAtOnce = 4;
/// The program and its script come packed, and are kept unpacked beside them as well, each with its
/// type, so that a return visit runs them from the store, unpacking nothing: the program compiled as
/// it streams in, the script as a file of the page's own.
const kUnpacked = {
  "ninety-isles.wasm": { packed: "ninety-isles.wasm.gz", type: "application/wasm" },
  "ninety-isles.js": { packed: "ninety-isles.js.gz", type: "text/javascript" },
};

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
  return Object.hasOwn(kSite.files, file) || Object.hasOwn(kUnpacked, file) ? file : null;
}

function addressOf(file) {
  return new URL(file, kRoot).href;
}

/* the worker's parts */

/// From the server, past any copy that the browser's own cache holds, which may be of another build.
/// A `signal` of the page's request breaks it off with the page's.
function fetchFresh(file, signal) {
  return fetch(addressOf(file), { cache: "no-cache", credentials: "same-origin", signal });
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
  // Broken off by the page, as its line gives way: the read on its way ends then as if the file
  // had, and what came is only a part, of no build, which says nothing of a new one.
  let cut = false;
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
        if (done) return cut ? undefined : await end(stream);
        if (held) stream.enqueue(held);
        held = value;
        chunks.push(value);
      } catch (error) {
        over();
        throw error;
      }
    },
    cancel(reason) {
      cut = true;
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
  const navigating = event.request.mode === "navigate";
  if (navigating) checkedCopies.clear();
  const found = (await kept(file)) ?? (await cameWhole(file));
  if (found) return wholeResponse(found);
  if (!navigating) return streamWhole(event, file, fetchWatched(file, event.request.signal));
  const response = await fetchFresh(file, event.request.signal);
  return response.ok && response.body ? freshPage(file, response) : response;
}

/// The copy that `file`'s whole on its way gives, or null where none is on its way or it did not
/// come.
async function cameWhole(file) {
  for (let going = wholeOnItsWay(file); going; going = wholeOnItsWay(file)) {
    const came = await going.catch(() => null);
    if (came) return came;
  }
  return null;
}

/// Streams `file` to the page as the server's answer, `answered` (a promise of it), gives it, checked
/// as it comes (checked). It is the file's whole on its way from now on, which gives the checked copy
/// once it is whole and this build's, or else null: whoever needs the file whole meanwhile, such as
/// a piece that misses, takes it from there rather than fetch it once more.
async function streamWhole(event, file, answered) {
  let over;
  const done = new Promise((resolve) => (over = resolve));
  event.waitUntil(done);
  noteWhole(file, done.then(() => checkedCopies.get(file) ?? null));
  let response;
  try {
    response = await answered;
  } catch (error) {
    over();
    throw error;
  }
  if (!response.ok || !response.body) {
    over();
    return response;
  }
  return checked(file, response, { clientId: event.clientId, over });
}

/// The page that registered the first build, with its script written in, was fetched before there
/// was a worker to keep it, and so were the program and its script, which the page asks for at
/// once. They are taken for keeping from the browser's own copy once the sounds are asked for,
/// which the title does not wait for; only a copy of another build is fetched again. The stores of
/// the builds before are cleared then, where this worker has just taken over.
const kPage = ["index.html", "ninety-isles.js.gz", "ninety-isles.wasm.gz"];
let pageKept = false;

/// The browser holds the page under the address that it was opened by.
const addressesOf = (file) => (file === "index.html" ? [kRoot.href, addressOf(file)] : [addressOf(file)]);

async function keepPageFile(cache, file) {
  if (await cache.match(addressOf(file))) return;
  const cached = { cache: "only-if-cached", mode: "same-origin", credentials: "same-origin" };
  for (const address of addressesOf(file)) {
    const response = await fetch(address, cached).catch(() => null);
    if (!response?.ok) continue;
    const bytes = await response.arrayBuffer();
    if (await isOurs(file, bytes)) return keep(cache, file, bytes, kindOf(response.headers));
  }
  // Fetched as every whole of it is, and kept so: one fetch of a file at once, which the pieces of
  // one that a page has on their way take too.
  await checkedWhole(file).catch(() => {});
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

self.addEventListener("fetch", (event) => {
  const file = fileOf(event.request);
  if (file === null) return;
  const piece = event.request.headers.has("range");
  if (Object.hasOwn(kUnpacked, file)) event.respondWith(answerUnpacked(event, file));
  else event.respondWith(piece ? answerPiece(event, file) : answer(event, file));
  if (!pageKept && file.startsWith("sounds/")) {
    pageKept = true;
    event.waitUntil(keepPage().then(clearAfterTakingOver).catch(() => {}));
  }
});

async function tellPages(message) {
  for (const page of await self.clients.matchAll({ type: "window", includeUncontrolled: true })) {
    page.postMessage({ ninetyIsles: message });
  }
}

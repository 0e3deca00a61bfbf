// The site as this build of the worker knows it: the build's list of its files, where they lie, and
// what the worker asks of the server and tells the pages about a build.

/// The list of every other file of the site with a hash of its contents, and the build's own hash,
/// which the build writes in as it bundles the worker (write_worker.mjs).
/* global ISLES_SITE_LIST */
export const kSite = ISLES_SITE_LIST;

export const kOurs = "ninety-isles-";
export const kKept = kOurs + kSite.build;
export const kRoot = new URL("./", self.location.href);
/// How many files an update fetches at once.
export const kAtOnce = 4;
/// The program and its script come packed, and are kept unpacked beside them as well, each with its
/// type, so that a return visit runs them from the store, unpacking nothing: the program compiled as
/// it streams in, the script as a file of the page's own.
export const kUnpacked = {
  "ninety-isles.wasm": { packed: "ninety-isles.wasm.gz", type: "application/wasm" },
  "ninety-isles.js": { packed: "ninety-isles.js.gz", type: "text/javascript" },
};

/// The file of the list that a request asks for, or null if it is none of ours.
export function fileOf(request) {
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

export function addressOf(file) {
  return new URL(file, kRoot).href;
}

/// From the server, past any copy that the browser's own cache holds, which may be of another build.
/// A `signal` of the page's request breaks it off with the page's.
export function fetchFresh(file, signal) {
  return fetch(addressOf(file), { cache: "no-cache", credentials: "same-origin", signal });
}

/// The look for a newer build on its way, and when the next may go: however many files do not
/// match, the server is asked for the worker once a look, and the looks that find nothing come
/// further apart each time, up to a minute.
let looking = null;
let nextLook = 0;
let lookAfter = 1000;

/// Whether the server holds a newer build than this one, which the browser then installs.
export async function newerBuild() {
  const found = () => Boolean(self.registration.installing || self.registration.waiting);
  if (found()) return true;
  if (!looking && performance.now() >= nextLook) {
    looking = self.registration.update().catch(() => {}).finally(() => {
      looking = null;
      nextLook = performance.now() + lookAfter;
      lookAfter = Math.min(2 * lookAfter, 60_000);
    });
  }
  await looking;
  return found();
}

/// Tells the page that asked for `file` that the server holds another build's, which it may take.
export function anotherBuild(clientId, file) {
  if (clientId) self.clients.get(clientId).then((page) => page?.postMessage({ ninetyIsles: { anotherBuild: file } }));
}

/// Whether the window at `address` is the game's page: the site's root, or its index.html, with
/// whatever query or fragment. Another page of the site's folder is none, nor one outside it.
function isGame(address) {
  const url = new URL(address);
  return url.origin === kRoot.origin && (url.pathname === kRoot.pathname || url.pathname === new URL("index.html", kRoot).pathname);
}

/// The game's pages open in the browser, whichever worker controls them.
export async function gamePages() {
  return (await self.clients.matchAll({ type: "window", includeUncontrolled: true })).filter((page) => isGame(page.url));
}

export async function tellPages(message) {
  for (const page of await gamePages()) page.postMessage({ ninetyIsles: message });
}

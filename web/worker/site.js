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

/// Whether the server holds a newer build than this one, which the browser then installs.
export async function newerBuild() {
  const found = () => Boolean(self.registration.installing || self.registration.waiting);
  if (found()) return true;
  await self.registration.update().catch(() => {});
  return found();
}

/// Tells the page that asked for `file` that the server holds another build's, which it may take.
export function anotherBuild(clientId, file) {
  if (clientId) self.clients.get(clientId).then((page) => page?.postMessage({ ninetyIsles: { anotherBuild: file } }));
}

export async function tellPages(message) {
  for (const page of await self.clients.matchAll({ type: "window", includeUncontrolled: true })) {
    page.postMessage({ ninetyIsles: message });
  }
}

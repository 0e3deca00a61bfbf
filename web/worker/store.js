// The site's worker's checked store: the hash that a file's bytes are known by, the kept copies,
// each checked once a visit, and the program and its script kept unpacked beside the packed ones.

import { addressOf, kKept, kOurs, kSite, kUnpacked } from "./site.js";

export async function hashOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest.subarray(0, 8), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

/// Whether `bytes` are this build's `file`: for a file that the build packed with gzip, also what
/// it unpacks to, as a host that sends it with `Content-Encoding: gzip` has the browser unpack it.
export async function isOurs(file, bytes) {
  const hash = await hashOf(bytes);
  return hash === kSite.files[file] || hash === kSite.unpacked?.[file];
}

/// The store refused or is full: files come from the server again.
export class StoreError extends Error {}

export async function open(name) {
  try {
    return await caches.open(name);
  } catch (error) {
    throw new StoreError(String(error));
  }
}

/// What a response says of its bytes that a kept copy says too: their type, which the program is
/// compiled by as it comes, and whether the browser unpacked them on their way.
export function kindOf(headers) {
  return { type: headers.get("Content-Type"), encoding: headers.get("Content-Encoding") };
}

function headersOf(size, { type, encoding }) {
  const headers = new Headers({ "Content-Length": String(size) });
  if (type) headers.set("Content-Type", type);
  if (encoding) headers.set("Content-Encoding", encoding);
  return headers;
}

/// The room of the site's store is shared by the workers of every build that plays: the build
/// before's keeps what its pages fetch while a new build installs. `change`, which takes room or
/// makes it, runs under the room's lock, one at a time among them all, so that the room that an
/// install makes for a file of its own is never taken meanwhile: the copy before that made it
/// could not go back, and neither build would hold the file. Where the browser has no locks, it
/// runs at once.
export function withRoomLock(change) {
  const locks = globalThis.navigator?.locks;
  return locks ? locks.request(`${kOurs}room`, change) : change();
}

/// Keeps `bytes`, which are this build's `file`, in `cache`, of the `kind` that they came as, under
/// the room's lock (withRoomLock). Throws StoreError.
export const keep = (cache, file, bytes, kind) => withRoomLock(() => keepNow(cache, file, bytes, kind));

/// Keeps `file` as keep does, the room's lock already held.
export async function keepNow(cache, file, bytes, kind) {
  try {
    await cache.put(addressOf(file), new Response(bytes, { headers: headersOf(bytes.byteLength, kind) }));
  } catch (error) {
    throw new StoreError(String(error));
  }
  const unpackedFile = unpackedOf(file);
  if (unpackedFile) await keepUnpacked(cache, unpackedFile, bytes);
}

/// The file that the packed `file` is kept unpacked as, or undefined.
export const unpackedOf = (file) => Object.keys(kUnpacked).find((name) => kUnpacked[name].packed === file);

/// The unpacked file, from the packed one, which is this build's: or the packed one's bytes
/// themselves, where a host sent it with `Content-Encoding` and the browser unpacked it.
export async function unpacked(packed) {
  const head = new Uint8Array(packed, 0, Math.min(2, packed.byteLength));
  if (!(head[0] === 0x1f && head[1] === 0x8b)) return packed;
  return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
}

/// Keeps the unpacked `file` beside the packed one, labelled with the hash of its bytes. Where it
/// cannot be kept, it is unpacked again when it is asked for.
export async function keepUnpacked(cache, file, packed) {
  try {
    const bytes = await unpacked(packed);
    const headers = { "Content-Type": kUnpacked[file].type, "Content-Length": String(bytes.byteLength), "X-Hash": await hashOf(bytes) };
    await cache.put(addressOf(file), new Response(bytes, { headers }));
  } catch {
    // Unpacked anew at the next visit.
  }
}

/// The kept files checked in this visit, by name: each is read and checked once, and its pieces are
/// slices of the checked copy. A visit begins when a page opens, as the store may have been
/// damaged since the last.
export const checkedCopies = new Map();

/// This build's kept copy of `file`, as { bytes, kind }, or null. A copy whose bytes are not the
/// file's, as a disk or a browser may leave it, is dropped: the server's is fetched in its place.
export function kept(file) {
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
    // This build's own once more, last: the file may have moved into it from a store before
    // meanwhile (clearBefore).
    for (const name of [...(await storesToLookIn()), kKept]) {
      // Looked in by name, which makes no store again that has gone meanwhile.
      const found = await caches.match(addressOf(file), { cacheName: name });
      if (!found) continue;
      const bytes = await found.arrayBuffer();
      if (await isOurs(file, bytes)) return { bytes: new Blob([bytes]), kind: kindOf(found.headers) };
      if (name === kKept) await (await caches.open(kKept)).delete(addressOf(file));
    }
  } catch {
    // Fetched from the server, as if it had never been kept.
  }
  return null;
}

/// The whole of a checked copy, as the server would answer for it.
export function wholeResponse({ bytes, kind }) {
  return new Response(bytes, { headers: headersOf(bytes.size, kind) });
}

/// The files that this worker fetched and the store refused, by name: each is kept once the stores
/// before make room (keepRefused), from the checked copy that the worker holds meanwhile.
const refused = new Set();

/// Not kept, where the store refuses: it comes from the server next time too, unless the stores
/// before make room meanwhile (keepRefused). Its bytes are this build's, checked: they are the
/// visit's checked copy from now on.
export function keepFetched(file, bytes, kind) {
  checkedCopies.set(file, Promise.resolve({ bytes: new Blob([bytes]), kind }));
  return open(kKept)
    .then((cache) => keep(cache, file, bytes, kind))
    .then(
      () => refused.delete(file),
      (error) => error instanceof StoreError && refused.add(file),
    );
}

/// Keeps in `cache` what the store refused that this worker still holds a checked copy of, now that
/// the stores before have made room; until the store refuses one again.
export async function keepRefused(cache) {
  for (const file of refused) {
    const copy = await checkedCopies.get(file)?.catch(() => null);
    refused.delete(file);
    if (!copy) continue;
    try {
      await keep(cache, file, await copy.bytes.arrayBuffer(), copy.kind);
    } catch (error) {
      if (!(error instanceof StoreError)) throw error;
      refused.add(file);
      return;
    }
  }
}

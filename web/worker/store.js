// The site's worker's checked store (joined into worker.js by write_worker.mjs): the hash that a
// file's bytes are known by, the kept copies, each checked once a visit, and the program and its
// script kept unpacked beside the packed ones.

// What the other parts of the worker define.
/* global addressOf, checkedWhole, kKept, kOurs, kSite, kUnpacked */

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
  const unpackedFile = unpackedOf(file);
  if (unpackedFile) await keepUnpacked(cache, unpackedFile, bytes);
}

/// The file that the packed `file` is kept unpacked as, or undefined.
const unpackedOf = (file) => Object.keys(kUnpacked).find((name) => kUnpacked[name].packed === file);

/// The unpacked file, from the packed one, which is this build's: or the packed one's bytes
/// themselves, where a host sent it with `Content-Encoding` and the browser unpacked it.
async function unpacked(packed) {
  const head = new Uint8Array(packed, 0, Math.min(2, packed.byteLength));
  if (!(head[0] === 0x1f && head[1] === 0x8b)) return packed;
  return new Response(new Blob([packed]).stream().pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
}

/// Keeps the unpacked `file` beside the packed one, labelled with the hash of its bytes. Where it
/// cannot be kept, it is unpacked again when it is asked for.
async function keepUnpacked(cache, file, packed) {
  try {
    const bytes = await unpacked(packed);
    const headers = { "Content-Type": kUnpacked[file].type, "Content-Length": String(bytes.byteLength), "X-Hash": await hashOf(bytes) };
    await cache.put(addressOf(file), new Response(bytes, { headers }));
  } catch {
    // Unpacked anew at the next visit.
  }
}

/// The unpacked `file`, for the page: the kept copy itself, as the store gives it, once its bytes
/// are checked to be what this build's packed file unpacks to; or else unpacked from the packed one.
/// The browser keeps what it compiled of a kept copy with it, for the next visit, where that copy
/// holds the address that it was fetched from: one that the page put there (fetching.js), never one
/// made here.
async function answerUnpacked(event, file) {
  const { packed: packedFile, type } = kUnpacked[file];
  try {
    const cache = await caches.open(kKept);
    const found = await cache.match(addressOf(file));
    if (found && (await hashOf(await found.clone().arrayBuffer())) === kSite.unpacked[packedFile]) return found;
    if (found) await cache.delete(addressOf(file));
  } catch {
    // Unpacked from the packed one.
  }
  // Fetched, where it is not kept, as every whole of it is, which keeps it, and this beside it.
  const keptPacked = await kept(packedFile);
  const packed = keptPacked ?? (await checkedWhole(packedFile, event.clientId).catch(() => null));
  const bytes = packed && (await packed.bytes.arrayBuffer());
  // The page then asks for the packed one, which says what is wrong with it.
  if (!bytes || !(await isOurs(packedFile, bytes))) return Response.error();
  if (keptPacked) event.waitUntil(open(kKept).then((cache) => keepUnpacked(cache, file, bytes), () => {}));
  return new Response(await unpacked(bytes), { headers: { "Content-Type": type } });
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
function wholeResponse({ bytes, kind }) {
  return new Response(bytes, { headers: headersOf(bytes.size, kind) });
}

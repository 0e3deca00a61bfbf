// The program and its script unpacked, which the page asks the site's worker for as files of their
// own: from the copies that the store keeps beside the packed ones, or unpacked anew.

import { addressOf, kKept, kSite, kUnpacked } from "./site.js";
import { hashOf, isOurs, keepUnpacked, kept, open, unpacked } from "./store.js";
import { checkedWhole } from "./wholes.js";

/// The unpacked `file`, for the page: the kept copy itself, as the store gives it, once its bytes
/// are checked to be what this build's packed file unpacks to; or else unpacked from the packed one.
/// The browser keeps what it compiled of a kept copy with it, for the next visit, where that copy
/// holds the address that it was fetched from: one that the page put there (fetching.js), never one
/// made here.
export async function answerUnpacked(event, file) {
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
  // Labelled as a kept copy is, so that the page knows it for its build's.
  const unpackedBytes = await unpacked(bytes);
  return new Response(unpackedBytes, { headers: { "Content-Type": type, "X-Hash": await hashOf(unpackedBytes) } });
}

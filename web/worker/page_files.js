// What the first page fetched before there was a worker to keep it: kept from the bytes that the
// page hands over as they come, or from the browser's own copy once the title is up, and fetched
// again only where neither is this build's.

import { comingFromThePage, notePiece, onItsWay, passing } from "./pieces.js";
import { addressOf, fileOf, kKept, kRoot, kSite, tellPages } from "./site.js";
import { isOurs, keep, keepFetched, kept, kindOf, open } from "./store.js";
import { checkedWhole, wholeOnItsWay } from "./wholes.js";

/// The page that registered the first build, with its script written in, was fetched before there
/// was a worker to keep it, and so were the program and its script, which the page asks for at
/// once. They are taken for keeping from the browser's own copy once a page says that the title is
/// up (worker.js); only a copy of another build is fetched again. The stores of
/// the builds before are cleared then, where this worker has just taken over.
const kPage = ["index.html", "ninety-isles.js.gz", "ninety-isles.wasm.gz"];

/// The browser holds the page under the address that it was opened by.
const addressesOf = (file) => (file === "index.html" ? [kRoot.href, addressOf(file)] : [addressOf(file)]);

/// Keeps `file` from the browser's own copy, where that is this build's; or else, for the page, the
/// program and its script, which the next visit cannot play without, from the server. Any other
/// file that a page fetched past this worker it hands over as it comes (keepHanded), or it is kept
/// as the game asks for it next: it never comes twice in one visit.
async function keepPageFile(cache, file) {
  if (await cache.match(addressOf(file))) return;
  const cached = { cache: "only-if-cached", mode: "same-origin", credentials: "same-origin" };
  for (const address of addressesOf(file)) {
    const response = await fetch(address, cached).catch(() => null);
    if (!response?.ok) continue;
    const bytes = await response.arrayBuffer();
    if (await isOurs(file, bytes)) return keep(cache, file, bytes, kindOf(response.headers));
  }
  if (!kPage.includes(file)) return;
  // Fetched as every whole of it is, and kept so: one fetch of a file at once, which the pieces of
  // one that a page has on their way take too.
  await checkedWhole(file).catch(() => {});
}

export async function keepPage() {
  try {
    await keepPageFile(await open(kKept), kPage[0]);
  } catch {
    // Fetched again at the next visit.
  }
  // A page that this worker took over late fetched some files past it: the program and its script,
  // and what the title asked for meanwhile. Each page says what it fetched, and what is not kept is
  // kept then.
  await tellPages({ whatCame: true });
}

/// The file of the site at `address`, which a page names, or null.
function siteFile(address) {
  try {
    const file = fileOf(new Request(address));
    return file !== null && Object.hasOwn(kSite.files, file) ? file : null;
  } catch {
    return null;
  }
}

/// The pieces handed so far, taken one message at a time, in the order that they came: what came
/// is kept once they are.
let handing = Promise.resolve();

/// Whether `file` is on its way through this worker, a piece at a time or whole: it is kept as it
/// comes, and the bytes that the page has of it already are never fetched again.
const goingThrough = (file) => passing.has(file) || onItsWay.get(file) > 0 || Boolean(wholeOnItsWay(file));

/// Keeps those of `addresses`, the files that a page fetched, and the program and its script, that
/// are this build's and not kept, nor on their way through this worker. `held` gives the bytes of
/// those that the page holds, as { bytes, kind } by name, which are taken first: a host that forbids
/// the browser to keep its copy (no-store) would have them fetched once more. The pieces that the
/// page fetched past this worker it has handed already, or hands as they come (keepHanded).
export async function keepCame(addresses, held) {
  try {
    await handing;
    const cache = await open(kKept);
    const came = addresses.map(siteFile).filter((file) => file !== null);
    for (const file of new Set([...kPage.slice(1), ...came])) {
      if (goingThrough(file)) continue;
      const given = held[file];
      if (!(given?.bytes instanceof ArrayBuffer) || (await cache.match(addressOf(file))) || !(await isOurs(file, given.bytes))) {
        await keepPageFile(cache, file);
        continue;
      }
      await keep(cache, file, given.bytes, { type: given.kind?.type ?? null, encoding: given.kind?.encoding ?? null });
    }
  } catch {
    // Fetched again at the next visit.
  }
}

/// Takes the pieces of files that a page fetched past this worker, before it took the page over, as
/// { address, from, bytes, length, kind, told }, a file that came whole as its one piece: each joins
/// those of its file that have passed this worker, and a file that they make whole is checked and
/// kept. One that they leave short waits for the rest to pass. `coming` names the address of each
/// request that the page still has on its way past this worker, which it hands once it has come (as
/// `told`), or names in `gone` where it came to nothing.
export function keepHanded(pieces, coming = [], gone = []) {
  const files = (addresses) => (Array.isArray(addresses) ? addresses : []).map((address) => (typeof address === "string" ? siteFile(address) : null)).filter((file) => file !== null);
  for (const file of files(coming)) comingFromThePage(file, 1);
  for (const file of files(gone)) comingFromThePage(file, -1);
  handing = handing.then(() => keepEach(pieces)).catch(() => {});
  return handing;
}

async function keepEach(pieces) {
  for (const { address, from, bytes, length, kind, told } of pieces) {
    const file = typeof address === "string" ? siteFile(address) : null;
    if (file === null) continue;
    try {
      await keepPiece(file, from, bytes, length, kind);
    } finally {
      // What waits for it goes on once it is kept, or not.
      if (told === true) comingFromThePage(file, -1);
    }
  }
}

async function keepPiece(file, from, bytes, length, kind) {
  if (!(bytes instanceof ArrayBuffer) || !Number.isSafeInteger(from) || !Number.isSafeInteger(length)) return;
  if (from < 0 || from + bytes.byteLength > length || (await kept(file))) return;
  const noted = notePiece(file, from, bytes, length, true);
  if (!noted.whole) return;
  const whole = await new Blob(noted.whole).arrayBuffer();
  if (await isOurs(file, whole)) await keepFetched(file, whole, { type: kind?.type ?? null, encoding: kind?.encoding ?? null });
}

// What the first page fetched before there was a worker to keep it, kept from the browser's own
// copy once the title is up, or fetched again where that copy is of another build.

import { addressOf, fileOf, kKept, kRoot, kSite, tellPages } from "./site.js";
import { isOurs, keep, kindOf, open } from "./store.js";
import { checkedWhole } from "./wholes.js";

/// The page that registered the first build, with its script written in, was fetched before there
/// was a worker to keep it, and so were the program and its script, which the page asks for at
/// once. They are taken for keeping from the browser's own copy once a page says that the title is
/// up (worker.js); only a copy of another build is fetched again. The stores of
/// the builds before are cleared then, where this worker has just taken over.
const kPage = ["index.html", "ninety-isles.js.gz", "ninety-isles.wasm.gz"];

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

/// Keeps those of `addresses`, the files that a page fetched, and the program and its script, that
/// are this build's and not kept. `held` gives the bytes of those that the page holds, as
/// { bytes, kind } by name, which are taken first: a host that forbids the browser to keep its
/// copy (no-store) would have them fetched once more.
export async function keepCame(addresses, held) {
  try {
    const cache = await open(kKept);
    const came = addresses.map((address) => fileOf(new Request(address))).filter((file) => Object.hasOwn(kSite.files, file));
    for (const file of new Set([...kPage.slice(1), ...came])) {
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

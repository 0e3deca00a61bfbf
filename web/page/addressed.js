// The program and its script as the browser keeps them compiled: from a copy that holds the
// address that it came from, which a copy that the site's worker made does not.

import { kProgram, kScript } from "./program.js";

/// Puts in the page's store, in place of each unpacked copy that the site's worker made, the
/// worker's answer for it, which holds its address: the browser then keeps what it compiles of
/// that copy. Only a copy whose bytes the answer is (by the hash that labels both) is replaced.
const keepAddressed = async () => {
  if (!navigator.serviceWorker?.controller || !window.caches) return;
  for (const file of [kProgram, kScript]) {
    const address = new URL(file, document.baseURI).href;
    for (const name of (await caches.keys()).filter((kept) => kept.startsWith("ninety-isles-"))) {
      // Looked in by name, which makes no store again that the site's worker has cleared away
      // meanwhile.
      const found = await caches.match(address, { cacheName: name });
      if (!found || found.url || !found.headers.get("X-Hash")) continue;
      const answer = await fetch(file);
      if (answer.ok && answer.headers.get("X-Hash") === found.headers.get("X-Hash")) await (await caches.open(name)).put(address, answer);
      else await answer.body?.cancel();
    }
  }
};

// One at a time, each once the one before is over. One that fails is tried at the next visit.
let keeping = Promise.resolve();
export const keepingAddressed = () => (keeping = keeping.then(keepAddressed).catch(() => {}));

// Keeps the site's files in the browser, so that a return visit asks the server for nothing that it
// already has, and the game opens without a network.
//
// The build writes into it the list of every file of the site with a hash of its contents, so that
// each build is a worker of its own, which the browser finds at the next visit (worker/site.js). A
// build's files are kept together under a name of the game's own with the build's hash in it, and
// they are taken only from there: a visit never mixes two builds. A file is kept as the page first
// fetches it, so that nothing comes twice. The store is never trusted over the server: a kept file
// is checked against its hash once a visit, one that fails is dropped and fetched again, and a page
// is never given a file of another build. A new build installs whole, in the background, before it
// takes over: it takes over what has not changed from the build before and fetches the rest, and
// the next visit reloads into it. A store that is full or refused only means that files come from
// the server again.
//
// Its parts: the site as this build knows it (worker/site.js), the checked store (worker/store.js),
// the whole files on their way (worker/wholes.js) and those streamed to the page
// (worker/streamed.js), the pieces (worker/pieces.js), the unpacked program (worker/unpacked.js),
// what the first page fetched before there was a worker (worker/page_files.js) and the new build
// (worker/new_build.js). The build bundles them into one script (write_worker.mjs).

import { withBody } from "./common/streams.js";
import { clearAfterTakingOver } from "./worker/new_build.js";
import { keepPage } from "./worker/page_files.js";
import { answerPiece } from "./worker/pieces.js";
import { fetchFresh, fileOf, kUnpacked, newerBuild } from "./worker/site.js";
import { checkedCopies, isOurs, keepFetched, kept, kindOf, wholeResponse } from "./worker/store.js";
import { streamWhole } from "./worker/streamed.js";
import { answerUnpacked } from "./worker/unpacked.js";
import { fetchWatched, wholeOnItsWay } from "./worker/wholes.js";

/// A page of another build than this one's, which the server holds by now, is that build's own to
/// open: it finds its worker, and is kept by it.
async function freshPage(file, response) {
  const bytes = await response.arrayBuffer();
  if (await isOurs(file, bytes)) await keepFetched(file, bytes, kindOf(response.headers));
  else newerBuild();
  return withBody(response, bytes);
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

self.addEventListener("fetch", (event) => {
  const file = fileOf(event.request);
  if (file === null) return;
  const piece = event.request.headers.has("range");
  if (Object.hasOwn(kUnpacked, file)) event.respondWith(answerUnpacked(event, file));
  else event.respondWith(piece ? answerPiece(event, file) : answer(event, file));
});

// Behind the title, once a page says that it is up: what the first page fetched before there was
// a worker kept, and the stores of the builds before cleared where this worker has taken over.
let pageKept = false;
self.addEventListener("message", (event) => {
  if (pageKept || event.data?.ninetyIsles?.titleUp !== true) return;
  pageKept = true;
  event.waitUntil(keepPage().then(clearAfterTakingOver).catch(() => {}));
});


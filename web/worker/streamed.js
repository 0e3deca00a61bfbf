// The site's worker's wholes streamed to the page: the server's answer, handed on as it comes and
// checked once whole, which every asker of the file meanwhile takes.

import { relayed, withBody } from "../common/streams.js";
import { anotherBuild, newerBuild } from "./site.js";
import { checkedCopies, isOurs, keepFetched, kindOf } from "./store.js";
import { noteWhole } from "./wholes.js";

/// The server's `response` as it comes, for the page, which is kept once it has come whole. Its
/// last bytes are held until the whole has been checked: a file of a newer build breaks off there,
/// as a page of this build must never be given one, and the page is told. Calls `over` once it is
/// over, either way.
export function checked(file, response, { clientId, over }) {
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
    // A file that is no build's, of a deploy under way or the host's page in its place, is the
    // page's to find so, as it checks what it is given against its own build: it is not kept.
    if (held) stream.enqueue(held);
    stream.close();
    over(ours && keepFetched(file, bytes, kindOf(response.headers)));
  };
  const body = relayed(reader, {
    part(value, stream) {
      if (held) stream.enqueue(held);
      held = value;
      chunks.push(value);
    },
    end: (stream) => (cut ? undefined : end(stream)),
    failed(error) {
      over();
      throw error;
    },
    cancelled() {
      cut = true;
      over();
    },
  });
  return withBody(response, body);
}

/// Streams `file` to the page as the server's answer, `answered` (a promise of it), gives it, checked
/// as it comes (checked). It is the file's whole on its way from now on, which gives the checked copy
/// once it is whole and this build's, or else null: whoever needs the file whole meanwhile, such as
/// a piece that misses, takes it from there rather than fetch it once more.
export async function streamWhole(event, file, answered) {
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

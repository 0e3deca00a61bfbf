// The site's worker's whole files: one fetch of a file whole at once, from the moment it is asked
// for, which every asker takes, whether the worker fetches it for itself or streams it to a page;
// and a deadline for each, which fits the line.

import { relayed, withBody } from "../common/streams.js";
import { learnRate, patienceFor } from "./rate.js";
import { anotherBuild, fetchFresh, newerBuild } from "./site.js";
import { checkedCopies, isOurs, keepFetched, kindOf } from "./store.js";
import { noteValidator } from "./validators.js";

/// Each file's whole on its way from the server, by name, from the moment it is asked for until it
/// is over: it gives this build's checked copy, { bytes, kind }, once it has come. One that a page
/// streamed and that did not come whole and this build's gives null, and the next asker fetches the
/// file anew; one that the worker fetched for itself throws for those that wait on it as it failed.
const wholes = new Map();

/// `file`'s whole on its way, or undefined.
export const wholeOnItsWay = (file) => wholes.get(file);

/// Notes `whole`, a promise as `wholes` holds, as `file`'s whole on its way until it is over.
export function noteWhole(file, whole) {
  wholes.set(file, whole);
  const over = () => wholes.get(file) === whole && wholes.delete(file);
  whole.then(over, over);
  return whole;
}

/// This build's whole `file` from the server, checked and kept, as { bytes, kind }: the one on its
/// way if there is one, or else fetched. Throws if the server holds a newer build's, which the page
/// is told of, or if it cannot be had; a file of no build, of a deploy under way or the host's page
/// in its place, is given as it is, unkept, for the page to find so.
export function checkedWhole(file, clientId) {
  const going = wholes.get(file);
  if (going) return going.then((came) => came ?? checkedWhole(file, clientId));
  return noteWhole(file, fetchWhole(file, clientId));
}

async function fetchWhole(file, clientId) {
  // Checked already in this visit: a piece that misses after its file was fetched whole, or came
  // whole by its pieces, takes that copy rather than fetch it once more.
  const checked = await checkedCopies.get(file)?.catch(() => null);
  if (checked) return checked;
  const response = await fetchWatched(file);
  if (!response.ok) {
    response.body?.cancel().catch(() => {});
    throw new Error(`${file}: the server answers ${response.status}`);
  }
  noteValidator(file, response);
  const bytes = await response.arrayBuffer();
  const kind = kindOf(response.headers);
  if (await isOurs(file, bytes)) {
    await keepFetched(file, bytes, kind);
    return { bytes: new Blob([bytes]), kind };
  }
  if (await newerBuild()) {
    anotherBuild(clientId, file);
    throw new Error(`the server holds another build's ${file}`);
  }
  return { bytes: new Blob([bytes]), kind };
}

/// `file` whole from the server, as fetchFresh gives it, broken off once it has gone longer without
/// a byte than its patience for what is still to come: each byte that comes gives it that anew, so
/// that one that goes on coming is never cut, however long it takes. `signal` breaks it off too;
/// `came`, if given, is called as bytes come.
export async function fetchWatched(file, signal, came) {
  const deadline = new AbortController();
  const sent = performance.now();
  let timer = 0;
  const allow = (bytes) => {
    clearTimeout(timer);
    const cut = () => deadline.abort(new Error(`${file}: nothing came of the server for ${patienceFor(bytes).toFixed(0)} s`));
    timer = setTimeout(cut, 1000 * patienceFor(bytes));
  };
  allow(0);
  const signals = signal ? AbortSignal.any([signal, deadline.signal]) : deadline.signal;
  let response;
  try {
    response = await fetchFresh(file, signals);
  } catch (error) {
    clearTimeout(timer);
    throw error;
  }
  if (!response.body) {
    clearTimeout(timer);
    return response;
  }
  // What the server says is coming, packed or not: as many again for a file that the browser
  // unpacks on its way is only more patience.
  const told = Number(response.headers.get("Content-Length")) || 0;
  let had = 0;
  allow(told);
  const body = relayed(response.body.getReader(), {
    part(value, stream) {
      had += value.byteLength;
      allow(told - had);
      came?.();
      stream.enqueue(value);
    },
    end(stream) {
      clearTimeout(timer);
      learnRate(sent, had);
      stream.close();
    },
    failed(error) {
      clearTimeout(timer);
      throw error;
    },
    cancelled: () => clearTimeout(timer),
  });
  return withBody(response, body);
}

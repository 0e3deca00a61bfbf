// The site's worker's whole files (joined into worker.js by write_worker.mjs): one fetch of a file
// whole at once, from the moment it is asked for, which every asker takes, whether the worker
// fetches it for itself or streams it to a page; and a deadline for each, which fits the line.

// What the other parts of the worker define.
/* global anotherBuild, checkedCopies, fetchFresh, isOurs, keepFetched, kindOf, newerBuild, noteValidator */

/// Each file's whole on its way from the server, by name, from the moment it is asked for until it
/// is over: it gives this build's checked copy, { bytes, kind }, once it has come. One that a page
/// streamed and that did not come whole and this build's gives null, and the next asker fetches the
/// file anew; one that the worker fetched for itself throws for those that wait on it as it failed.
const wholes = new Map();

/// `file`'s whole on its way, or undefined.
const wholeOnItsWay = (file) => wholes.get(file);

/// Notes `whole`, a promise as `wholes` holds, as `file`'s whole on its way until it is over.
function noteWhole(file, whole) {
  wholes.set(file, whole);
  const over = () => wholes.get(file) === whole && wholes.delete(file);
  whole.then(over, over);
  return whole;
}

/// This build's whole `file` from the server, checked and kept, as { bytes, kind }: the one on its
/// way if there is one, or else fetched. Throws if the server holds a newer build's, which the page
/// is told of, or if it cannot be had; a file of no build is given as it is once a deploy has had
/// its time.
function checkedWhole(file, clientId) {
  const going = wholes.get(file);
  if (going) return going.then((came) => came ?? checkedWhole(file, clientId));
  return noteWhole(file, fetchWhole(file, clientId));
}

/// How long a file that the server holds and no build has is taken for one of a deploy under way,
/// which copies the worker last: it is fetched again, and the server asked for a new build, until
/// then. After that it is given as it is, and the page finds it broken.
const kDeploy = [1000, 2000, 4000, 8000, 15000];

/// The files that the server holds and no build has, once a deploy has had its time.
const noBuilds = new Set();

async function fetchWhole(file, clientId) {
  // Checked already in this visit: a piece that misses after its file was fetched whole, or came
  // whole by its pieces, takes that copy rather than fetch it once more.
  const checked = await checkedCopies.get(file)?.catch(() => null);
  if (checked) return checked;
  for (let tries = 0; ; ++tries) {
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
    if (tries === kDeploy.length) {
      noBuilds.add(file);
      return { bytes: new Blob([bytes]), kind };
    }
    await new Promise((resolve) => setTimeout(resolve, kDeploy[tries]));
  }
}

/// What a whole fetch may go without a byte, however little is still to come, in seconds: a
/// stalled connection is broken off after it, while a slow line that brings nothing for a while,
/// its bytes held behind others', is waited out.
const kPatience = 15;
/// How many times longer than the line's rate says that the rest of a file may take.
const kSlack = 3;
/// The rate that the line is taken to have until it has shown its own: 100 kbit/s.
const kFirstSecondsPerByte = 8 / 100_000;
/// An answer of fewer bytes says too little of the line's rate.
const kRateSample = 16 * 1024;
/// How much each answer moves the rate learnt so far.
const kRateWeight = 0.3;

/// What a byte has taken on the line, in seconds, as the answers so far have shown it.
let secondsPerByte = null;

/// Learns from an answer of `bytes` that began `sent` (performance.now()) and has just ended.
function learnRate(sent, bytes) {
  const took = (performance.now() - sent) / 1000;
  if (bytes < kRateSample || took <= 0) return;
  const sample = took / bytes;
  secondsPerByte = secondsPerByte === null ? sample : secondsPerByte * (1 - kRateWeight) + sample * kRateWeight;
}

/// What a fetch may go without a byte while `bytes` are still to come, in seconds.
const patienceFor = (bytes) => kPatience + kSlack * Math.max(bytes, 0) * (secondsPerByte ?? kFirstSecondsPerByte);

/// `file` whole from the server, as fetchFresh gives it, broken off once it has gone longer without
/// a byte than its patience for what is still to come: each byte that comes gives it that anew, so
/// that one that goes on coming is never cut, however long it takes. `signal` breaks it off too;
/// `came`, if given, is called as bytes come.
async function fetchWatched(file, signal, came) {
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
  const reader = response.body.getReader();
  const body = new ReadableStream({
    async pull(stream) {
      try {
        const { value, done } = await reader.read();
        if (done) {
          clearTimeout(timer);
          learnRate(sent, had);
          return stream.close();
        }
        had += value.byteLength;
        allow(told - had);
        came?.();
        stream.enqueue(value);
      } catch (error) {
        clearTimeout(timer);
        throw error;
      }
    },
    cancel(reason) {
      clearTimeout(timer);
      return reader.cancel(reason);
    },
  });
  const { status, statusText, headers } = response;
  return new Response(body, { status, statusText, headers });
}

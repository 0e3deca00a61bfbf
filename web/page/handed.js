// What the program's requests fetched past the site's worker on a first visit, before the worker
// took the page over: handed to the worker as it does, and each that comes after that as it comes,
// so that it keeps the file from these bytes and its own rather than fetch it again.

const workers = navigator.serviceWorker;
/// At most this many bytes wait for a worker that has yet to take the page over: one that never
/// does leaves the page no more than that to hold.
const kMostWaiting = 16e6;
let waiting = [];
let waitingBytes = 0;

const handOver = () => {
  const worker = workers?.controller;
  if (!worker || waiting.length === 0) return;
  worker.postMessage({ ninetyIsles: { pieces: waiting } });
  waiting = [];
  waitingBytes = 0;
};
workers?.addEventListener("controllerchange", handOver);

/// Whether a request sent now goes past the site's worker, to be handed to it once it comes.
export const pastTheWorker = () => Boolean(workers) && !workers.controller;

/// Hands the worker `chunks` of the file at `address`, `from` on, which came past it: a piece of a
/// file of `length` bytes, or the whole file where `length` is null. `kind` is { type, encoding }
/// of the answer.
export const handToWorker = (address, from, chunks, length, kind) => {
  const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.byteLength, 0));
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.byteLength;
  }
  if (!workers?.controller && waitingBytes + bytes.byteLength > kMostWaiting) return;
  waiting.push({ address, from, bytes: bytes.buffer, length: length ?? bytes.byteLength, kind });
  waitingBytes += bytes.byteLength;
  handOver();
};

// What the program's requests fetched past the site's worker on a first visit, before the worker
// took the page over: handed to the worker as it does, and each that comes after that as it comes,
// so that it keeps the file from these bytes and its own rather than fetch it again.

const workers = navigator.serviceWorker;
/// At most this many bytes wait for a worker that has yet to take the page over: one that never
/// does leaves the page no more than that to hold.
const kMostWaiting = 16e6;
let waiting = [];
let waitingBytes = 0;
/// The requests past the worker still on their way, each { address, told }: the worker is told of
/// them as it takes the page over, so that the end of such a file that passes it waits for them.
const going = new Set();

const handOver = () => {
  const worker = workers?.controller;
  if (!worker) return;
  const coming = [];
  for (const request of going) {
    if (request.told) continue;
    request.told = true;
    coming.push(request.address);
  }
  if (waiting.length === 0 && coming.length === 0) return;
  worker.postMessage({ ninetyIsles: { pieces: waiting, coming } });
  waiting = [];
  waitingBytes = 0;
};
workers?.addEventListener("controllerchange", handOver);

/// A request for the file at `address` sent now, or null where it goes through the site's worker:
/// `came(from, chunks, length, kind)` hands the worker what came, `chunks` from `from` on, a piece
/// of a file of `length` bytes or the whole file where `length` is null, of the answer's `kind`
/// ({ type, encoding }); `gone()` says that nothing more comes of it. Either is its end.
export const sentPast = (address) => {
  if (!workers || workers.controller) return null;
  const request = { address, told: false };
  going.add(request);
  return {
    came(from, chunks, length, kind) {
      if (!going.delete(request)) return;
      const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.byteLength, 0));
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.byteLength;
      }
      if (!workers.controller && waitingBytes + bytes.byteLength > kMostWaiting) return;
      waiting.push({ address, from, bytes: bytes.buffer, length: length ?? bytes.byteLength, kind, told: request.told });
      waitingBytes += bytes.byteLength;
      handOver();
    },
    gone() {
      if (going.delete(request) && request.told) workers.controller?.postMessage({ ninetyIsles: { pieces: [], gone: [address] } });
    },
  };
};

// The program's requests for the game's files (host/browser/http_folder.cpp), which the program's
// line decides (host/fetch_line.h) and the page carries out on its own line (line.js), whose rate
// they share with the page's other requests. The program hears back through `program`, which its
// side of the fetches gives (src/host/browser/fetches.js): it alone reaches the program's memory.
// Each request is marked on the page's timeline as the program starts it, with whether a screen
// waits for it, for whoever looks at the page's way through the game.
//
// A page that is being left breaks off its requests: that is no fault of the server's, and the
// game that asked is gone with the page, so it is told nothing. A piece of a file is asked for by
// its range; a server that sends whole files only answers it whole, which the program takes as
// the file. A request that goes too long without a byte, by the patience that the program gives
// it, is broken off and said to have had no answer, as one is that the network drops: the program
// asks again. Once the page has said that a new version of the game is out, which the site's worker
// serves this page no file of, a request is neither sent nor said to have failed: it waits for the
// page to go to the new version, asking nothing.

import { kLine } from "../common/rules.js";
import { sentPast } from "./handed.js";
import { line } from "./line.js";

// A request's patience runs only while the page runs, and nothing comes for any request: a page
// that was busy, or hidden, for a while has its answers still to read, which would have come, and
// a line that is busy bringing the others' bytes may hold this one's behind them.
const kTick = 500;
/// How long the line must have brought nothing before it is taken as quiet: a slow line brings a
/// server's chunks of 64 KB more than a second apart.
const kQuiet = 3000;
/// All but this many ms of an answer come, it goes on to its end, whatever the program comes to
/// wait for (FetchLine::kFinishing).
const kFinishing = 1000 * kLine.finishing;
/// The mark of each request on the page's timeline, as the program starts it.
const kStarted = "ninety-isles: program asked";

/// How many ms the rest of an answer would take the line: `had` of `told` bytes, `since` ms after
/// it began, which took `roundTrip` ms. By its own rate once it has shown one; before, by the
/// line's, where `shortAnswer` says that it may stand for the answer's; else without end.
const restTakes = (had, told, since, roundTrip, shortAnswer) => {
  const own = since >= roundTrip && had > 0;
  if (!own && !shortAnswer) return Infinity;
  const rate = own ? had / since : line.rate();
  return rate > 0 ? (told - had) / rate : Infinity;
};
/// Whether all but a round trip of an answer has come: `had` of `told` bytes, `since` ms after it
/// began, which took `roundTrip` ms and tells the line's round trip. The program then asks for what
/// comes next, so that the line is not idle while that goes out.
const nearlyIn = (had, told, since, roundTrip) =>
  restTakes(had, told, since, roundTrip, told <= kLine.rateSample) <= roundTrip;
/// Whether all but kFinishing of an answer has come. By its own rate once it has shown one; before,
/// where no more than a short answer's bytes are still to come, by the line's, as a small file may
/// be all but in before it has shown its own.
const mostlyIn = (had, told, since, roundTrip) =>
  restTakes(had, told, since, roundTrip, told - had <= kLine.rateSample) <= kFinishing;

/// What the answer `response` to a request that carried `headers` is, as the program takes it: the
/// whole file as the server sent it, as the site's worker gave it in the place of a piece whose
/// answer would not do or of one after an earlier piece that never went through it, or as the server
/// sends a file that has changed since the piece whose validator this one, or the worker's request
/// for it, carried; or a piece.
const answerOf = (response, headers) => {
  const instead = response.headers.get(kLine.wholeInPlaceOfPiece.header);
  if (response.status === 206) return kLine.answer.piece;
  if (instead === kLine.wholeInPlaceOfPiece.missed) return kLine.answer.missed;
  if (instead === kLine.wholeInPlaceOfPiece.changed || (!instead && headers["If-Range"])) return kLine.answer.changed;
  return instead ? kLine.answer.wholeInPlaceOfAPiece : kLine.answer.whole;
};

/// The program's requests, with `start` and `drop` for the program's side. `program` hears each
/// answer: `failed(calls, id, status)` (0 for none at all), `nearly(calls, id)`, `mostly(calls, id)`
/// and `done(calls, id, chunks, length, answer, fileLength)`. `takeFirstFile` takes the page's own
/// answer for a first file (first_requests.js), and `newBuildSaid` says whether the page has said that a new version is out
/// (notice.js). `ofThisBuild(path, bytes)` says whether a whole is of this page's build (build.js):
/// one that is not reaches the program as one of no build (kLine.ofNoBuild), never as the network's
/// fault, and `refused()` is told of it (new_build.js).
export const programRequests = (program, { takeFirstFile, newBuildSaid, ofThisBuild, refused }) => {
  const leaving = { now: false };
  addEventListener("pagehide", () => { leaving.now = true; });
  addEventListener("pageshow", () => { leaving.now = false; });
  // Those that wait to be sent again, which go at once when the network is back.
  const delayed = new Map();
  addEventListener("online", () => {
    for (const send of Array.from(delayed.values())) send();
  });
  const going = new Map();
  // What the server said of each file with a piece of it, by its path.
  const validators = new Map();
  let ticking = 0;
  let ticked = 0;
  let moved = 0;
  const tick = () => {
    const now = performance.now();
    const step = now - moved < kQuiet ? 0 : Math.min(now - ticked, 2 * kTick);
    ticked = now;
    for (const request of going.values()) {
      if (!request.sent) continue;
      request.silent += step;
      if (request.silent > request.allowed) request.controller.abort();
    }
    if (going.size === 0) {
      clearInterval(ticking);
      ticking = 0;
    }
  };
  const givenUp = (signal) =>
    new Promise((resolve, reject) => {
      signal.addEventListener("abort", () => reject(new Error("no answer in time")), { once: true });
    });

  const start = (calls, id, path, from, size, coming, waited, delay, patience, perByte, fresh) => {
    performance.mark(kStarted, { detail: { path, from, waited: Boolean(waited) } });
    const key = calls + "/" + id;
    const headers = {};
    if (from > 0 || size >= 0) headers.Range = "bytes=" + from + "-" + (size >= 0 ? from + size - 1 : "");
    // A piece after the first carries what the server said of the file with the first (If-Range),
    // so that a file changed on the server meanwhile comes whole, not joined of two.
    if (from > 0 && validators.has(path)) headers["If-Range"] = validators.get(path);
    const address = new URL(path, document.baseURI);
    // `past`: sent past the site's worker, before it took the page over, which is handed what came.
    const request = { controller: new AbortController(), timer: 0, dropped: false, sent: false, silent: 0, allowed: 0, past: null };
    going.set(key, request);
    const over = () => {
      clearTimeout(request.timer);
      going.delete(key);
      request.past?.gone();
    };
    // Given up once `bytes` more have not come within their time.
    const allow = (bytes) => {
      moved = performance.now();
      request.silent = 0;
      request.allowed = 1000 * (patience + Math.max(bytes, 0) * perByte);
    };
    const heard = () => {
      moved = performance.now();
      request.silent = 0;
    };
    const send = () => {
      delayed.delete(key);
      clearTimeout(request.timer);
      if (request.dropped) return;
      if (newBuildSaid()) return over();
      // Until its answer says how much is coming, as much as the file's length leaves.
      allow(coming);
      request.sent = true;
      if (!ticking) {
        ticked = performance.now();
        ticking = setInterval(tick, kTick);
      }
      // The page may have asked for the file already, whole, as a first file, which the program
      // takes as the file; but not once what came was no build's. What comes of it meanwhile is
      // this request's, and so is its patience: the page's answer that goes too long without a
      // byte is broken off, and the file asked for as if it had never been. Its bytes are on the
      // line already.
      let first = !fresh && takeFirstFile(path, { signal: request.controller.signal, took: heard });
      let sentAt = performance.now();
      let noted = null;
      request.past?.gone();
      request.past = sentPast(address.href);
      const asked = () => {
        first = null;
        if (request.dropped) return Promise.reject(new Error("dropped"));
        if (request.controller.signal.aborted) request.controller = new AbortController();
        request.silent = 0;
        sentAt = performance.now();
        noted = line.note();
        request.past?.gone();
        request.past = sentPast(address.href);
        return fetch(address, { headers, signal: request.controller.signal, cache: fresh ? "no-cache" : "default" });
      };
      (first ? Promise.race([first, givenUp(request.controller.signal)]).catch(asked) : asked())
        .then((response) => {
          const headAt = performance.now();
          if (!response.ok) {
            over();
            noted?.over();
            if (response.body) response.body.cancel().catch(() => {});
            return program.failed(calls, id, response.status);
          }
          const tag = response.headers.get("ETag");
          const validator = tag && !tag.startsWith("W/") ? tag : response.headers.get("Last-Modified");
          if (validator) validators.set(path, validator);
          const answer = answerOf(response, headers);
          let length = 0;
          if (response.status === 206) {
            // A piece that does not give the file's length (`bytes a-b/*`) cannot tell when the
            // file is whole: the program asks for it whole instead (pieceOfNoLength).
            const whole = /\/(\d+)$/.exec(response.headers.get("Content-Range") || "");
            if (!whole) {
              over();
              noted?.over();
              // Nobody reads it: left, it would hold its connection, one of the few that the
              // browser gives a server, for as long as the server has bytes to send.
              response.body.cancel().catch(() => {});
              return program.failed(calls, id, kLine.pieceOfNoLength);
            }
            length = Number(whole[1]);
          }
          const told = Number(response.headers.get("Content-Length")) || coming;
          noted?.answered(told);
          allow(told);
          const chunks = [];
          let had = 0;
          // An answer that the page had already tells nothing of the line.
          const roundTrip = headAt - sentAt;
          let nearly = Boolean(first) || !(told > 0);
          let mostly = nearly;
          const sayIfNearlyIn = () => {
            if (had >= told) return;
            const since = performance.now() - headAt;
            if (!mostly && mostlyIn(had, told, since, roundTrip)) {
              mostly = true;
              program.mostly(calls, id);
            }
            if (nearly || !nearlyIn(had, told, since, roundTrip)) return;
            nearly = true;
            program.nearly(calls, id);
          };
          sayIfNearlyIn();
          const reader = response.body.getReader();
          const read = () =>
            reader.read().then((part) => {
              if (part.done) return;
              chunks.push(part.value);
              had += part.value.byteLength;
              noted?.took(part.value.byteLength);
              allow(told - had);
              sayIfNearlyIn();
              return read();
            });
          return read()
            // A whole is checked as this page's build's; a piece once the program has joined the
            // file.
            .then(() => response.status === 206 || new Blob(chunks).arrayBuffer().then((bytes) => ofThisBuild(path, bytes)))
            .then((ours) => {
              if (ours && request.past) {
                // Where the piece begins by the server's word, which may be another than asked.
                const begins = response.status === 206 ? Number(/^bytes (\d+)-/.exec(response.headers.get("Content-Range"))?.[1]) : 0;
                const kind = { type: response.headers.get("Content-Type"), encoding: response.headers.get("Content-Encoding") };
                request.past.came(begins, chunks, response.status === 206 ? length : null, kind);
              }
              over();
              noted?.over();
              // Another build's, or the host's page in its place: the program asks again, and says
              // why, for as long as a deploy takes.
              if (!ours) {
                refused();
                return program.failed(calls, id, kLine.ofNoBuild);
              }
              program.done(calls, id, chunks, had, answer, length);
            });
        })
        .catch(() => {
          over();
          noted?.over();
          if (leaving.now || request.dropped || newBuildSaid()) return;
          program.failed(calls, id, 0);
        });
    };
    if (delay > 0) {
      delayed.set(key, send);
      request.timer = setTimeout(send, 1000 * delay);
    } else {
      send();
    }
  };

  const drop = (calls, id) => {
    const key = calls + "/" + id;
    const request = going.get(key);
    if (!request) return;
    request.dropped = true;
    clearTimeout(request.timer);
    request.controller.abort();
    delayed.delete(key);
    going.delete(key);
  };

  return { start, drop };
};

// The site's worker's pieces: the files that the page asks for by their ranges, taken in any order,
// checked once whole, and answered with the whole checked file wherever a piece misses.

import { kLine } from "../common/rules.js";
import { learnRate } from "./rate.js";
import { addressOf } from "./site.js";
import { isOurs, keepFetched, kept, kindOf, wholeResponse } from "./store.js";
import { streamWhole } from "./streamed.js";
import { noteValidator, validators } from "./validators.js";
import { checkedWhole } from "./wholes.js";

/// Why a whole answers for a piece, as the page reads it (X-Whole-In-Place-Of-Piece).
const kInstead = kLine.wholeInPlaceOfPiece;

/// The pieces of each file that have passed on their way from the server to the page, by where
/// each begins, until the file is whole: a file is checked, and kept, only whole. The page may have
/// several pieces of a file on their way at once, which may pass in any order.
export const passing = new Map();
/// How many pieces of each file are on their way from the server.
export const onItsWay = new Map();
/// How many pieces of each file a page has on their way past this worker, which it asked for before
/// this worker took it over and hands it as each comes (page_files.js), with the ends of the file
/// that wait for them.
const fromThePage = new Map();
/// How long the end of a file waits for the pieces before it that a page has on their way past this
/// worker, before it is answered with the whole file as a missed one.
const kPageWait = 10_000;

/// Notes that a page has `by` more pieces of `file` on its way past this worker, or fewer: those
/// that wait for them go on once it has none.
export function comingFromThePage(file, by) {
  const coming = fromThePage.get(file) ?? { count: 0, waiting: new Set() };
  coming.count += by;
  fromThePage.set(file, coming);
  if (coming.count > 0) return;
  fromThePage.delete(file);
  for (const goOn of coming.waiting) goOn();
}

/// Once the page has no more pieces of `file` on their way past this worker, or kPageWait has gone.
function fromThePageIn(file) {
  const coming = fromThePage.get(file);
  if (!coming) return Promise.resolve();
  return new Promise((resolve) => {
    const goOn = () => {
      clearTimeout(timer);
      coming.waiting.delete(goOn);
      resolve();
    };
    const timer = setTimeout(goOn, kPageWait);
    coming.waiting.add(goOn);
  });
}

/// Notes `bytes` from `from` on, a piece of a file of `length` that comes by its ranges. Gives the
/// file's bytes in order, in parts, once its pieces from its start run on to its end; `missed` if a
/// piece that ends it has come and an earlier one never passed, nor is on its way; or else nothing.
/// A piece `handed` by a page, which fetched it before this worker took the page over, is never
/// missed, nor is the end of a file while a page has pieces of it on their way past this worker:
/// the page hands those too, as each comes.
export function notePiece(file, from, bytes, length, handed = false) {
  const pieces = passing.get(file) ?? new Map();
  passing.set(file, pieces.set(from, bytes));
  const ordered = [...pieces].sort(([one], [other]) => one - other);
  // The run from the file's start: a piece that runs over the one before gives only what follows
  // it, and one past a gap, such as a page before this one left, is no part of it.
  const run = [];
  let next = 0;
  for (const [start, piece] of ordered) {
    if (start > next || next >= length) break;
    const end = Math.min(start + piece.byteLength, length);
    if (end > next) run.push(next === start && end === start + piece.byteLength ? piece : piece.slice(next - start, end - start));
    next = Math.max(next, end);
  }
  if (next >= length) {
    passing.delete(file);
    return { whole: run };
  }
  if (!handed && from + bytes.byteLength >= length && !onItsWay.get(file) && !fromThePage.has(file)) {
    passing.delete(file);
    return { missed: true };
  }
  return {};
}

/// The piece of `response` if it is just the range `asked`, whole, as { from, bytes, length }; or
/// else null: a server that sends another range, of a length not given, or fewer bytes.
async function pieceOf(response, asked) {
  const want = /^bytes=(\d+)-(\d*)$/.exec(asked);
  const got = /^bytes (\d+)-(\d+)\/(\d+)$/.exec(response.headers.get("Content-Range") ?? "");
  if (response.status !== 206 || !want || !got) return null;
  const [from, end, length] = [Number(got[1]), Number(got[2]), Number(got[3])];
  const last = want[2] === "" ? length - 1 : Math.min(Number(want[2]), length - 1);
  if (from !== Number(want[1]) || end !== last) return null;
  const bytes = await response.arrayBuffer().catch(() => null);
  return bytes?.byteLength === end - from + 1 ? { from, bytes, length } : null;
}

/// A piece of a file, which the page asks for by its range: from the kept file if there is one, or
/// else from the server. The page is given only bytes of this build's file: the piece that makes a
/// file whole is held until the whole has been checked, and the file is kept then. A piece that
/// misses, one that is not the range asked for, a whole that is not this build's, or a file's end
/// come before an earlier piece that was never seen to pass, nor handed by a page that fetched it
/// past this worker (keepHanded, page_files.js), is answered with the whole file,
/// fetched and checked, which the page takes in the place of every piece. It is marked with why
/// (X-Whole-In-Place-Of-Piece): "1" where the server's pieces would not do, which the page takes
/// for a host whose pieces are of no use; "missed" where an earlier piece never passed, cut on its
/// way or before this worker began, and "changed" for the server's whole where the file changed
/// since the validator that the worker sent, which say nothing of the host.
export async function answerPiece(event, file) {
  const asked = event.request.headers.get("range");
  // On its way from the moment it is asked for, so that a piece after it that passes meanwhile
  // waits for it rather than have the whole fetched again.
  onItsWay.set(file, (onItsWay.get(file) ?? 0) + 1);
  const headers = { range: asked };
  let response;
  let piece;
  try {
    const found = await kept(file);
    if (found) return slice(found.bytes, asked);
    // Only a piece after the first, as the page does, which takes the server's whole for one that
    // did not carry its validator as that of a host without ranges.
    if (!/^bytes=0-/.test(asked) && validators.has(file)) headers["If-Range"] = validators.get(file);
    // Past the browser's own cache, which would let only one piece of a file be on its way at once.
    // Broken off with the page's request, as the game's line does with one that has stalled.
    const { signal } = event.request;
    const sent = performance.now();
    response = await fetch(addressOf(file), { cache: "no-store", credentials: "same-origin", headers, signal });
    noteValidator(file, response);
    if (response.status === 206) piece = await pieceOf(response, asked);
    if (piece) learnRate(sent, piece.bytes.byteLength);
  } finally {
    onItsWay.set(file, onItsWay.get(file) - 1);
  }
  if (response.status !== 206) {
    if (!response.ok || !response.body) return response;
    // It came whole: for the validator that the worker sent, a file that has changed.
    return streamWhole(event, file, headers["If-Range"] ? marked(response, kInstead.changed) : response);
  }
  // Marked, so that the page takes it for this file's whole and still asks its host for pieces.
  const whole = async (why) => marked(wholeResponse(await checkedWhole(file, event.clientId)), why);
  if (!piece) return whole(kInstead.useless);
  const noted = notePiece(file, piece.from, piece.bytes, piece.length);
  const answered = () => new Response(piece.bytes, { status: 206, headers: response.headers });
  if (noted.missed) return whole(kInstead.missed);
  if (!noted.whole && piece.from + piece.bytes.byteLength >= piece.length && fromThePage.has(file)) {
    // The end of a file whose pieces before it a page has on their way past this worker: given once
    // those have made the file whole, checked and kept, or else as missed.
    await fromThePageIn(file);
    return (await kept(file)) ? answered() : whole(kInstead.missed);
  }
  if (!noted.whole) return answered();
  const bytes = await new Blob(noted.whole).arrayBuffer();
  if (!(await isOurs(file, bytes))) return whole(kInstead.useless);
  event.waitUntil(keepFetched(file, bytes, kindOf(response.headers)));
  return answered();
}

/// `response`, a whole file in the place of a piece, marked with `why` for the page.
function marked(response, why) {
  const headers = new Headers(response.headers);
  headers.set(kInstead.header, why);
  const { status, statusText, body } = response;
  return new Response(body, { status, statusText, headers });
}

/// The range `asked` of the `whole` file, a Blob, as the server would answer it.
function slice(whole, asked) {
  const range = /^bytes=(\d+)-(\d*)$/.exec(asked);
  const from = range ? Number(range[1]) : 0;
  const end = Math.min(range && range[2] !== "" ? Number(range[2]) + 1 : whole.size, whole.size);
  if (from >= end) return new Response(null, { status: 416, headers: { "Content-Range": `bytes */${whole.size}` } });
  return new Response(whole.slice(from, end), {
    status: 206,
    headers: { "Content-Range": `bytes ${from}-${end - 1}/${whole.size}`, "Content-Length": String(end - from) },
  });
}

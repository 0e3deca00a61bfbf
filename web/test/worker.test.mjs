// How the site's worker sees a file that the page asks for a piece at a time, in Node: the page may
// have two pieces of one file on their way at once, which pass in whatever order the line gives.
// And how it fetches a file whole, once for every asker, on a line whose answer may stall.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { hashOf } from '../write_worker.mjs';
import { workerParts } from './worker_parts.mjs';


/// The worker's own script, bundled as the build does, with an empty list of files.
async function worker() {
  const scope = { URL, Map, self: { location: { href: 'https://host/isles/worker.js' }, addEventListener() {} } };
  return workerParts(scope, { pieces: ['notePiece', 'onItsWay', 'passing'] });
}

const bytes = (from, length) => new Uint8Array(length).map((_, at) => (from + at) % 251);
const joined = (pieces) => Buffer.concat(pieces.map((piece) => Buffer.from(piece)));

test('a file is whole once every piece has passed, in whatever order they came', async () => {
  const length = 10;
  for (const order of [[0, 4, 8], [0, 8, 4], [8, 4, 0], [4, 0, 8]]) {
    const { notePiece, onItsWay } = await worker();
    // The others are on their way as each passes.
    const seen = order.map((from, i) => {
      onItsWay.set('atlas.webp', order.length - i - 1);
      return notePiece('atlas.webp', from, bytes(from, Math.min(4, length - from)), length);
    });
    assert.deepEqual(seen.slice(0, -1).map((one) => Object.keys(one)), [[], []], `${order}`);
    assert.deepEqual(joined(seen.at(-1).whole), Buffer.from(bytes(0, length)), `${order}`);
  }
});

test('a file is joined of its run of pieces from its start alone, each overlap sliced off', async () => {
  const length = 10;
  // As [from, bytes] in the order they pass: one that a page before left past a break, or one that
  // the rest of the file asked for at once runs over.
  for (const order of [[[6, 2], [4, 6], [0, 4]], [[4, 6], [0, 6]], [[0, 3], [8, 2], [3, 7]]]) {
    const { notePiece, onItsWay } = await worker();
    onItsWay.set('atlas.webp', 1);
    const seen = order.map(([from, size]) => notePiece('atlas.webp', from, bytes(from, size), length));
    assert.deepEqual(joined(seen.at(-1).whole ?? []), Buffer.from(bytes(0, length)), `${order}`);
  }
});

test('the end of a file whose earlier piece never passed, nor is on its way, is said to be missed', async () => {
  const { notePiece, onItsWay, passing } = await worker();
  onItsWay.set('atlas.webp', 0);
  assert.deepEqual({ ...notePiece('atlas.webp', 0, bytes(0, 4), 10) }, {});
  assert.deepEqual({ ...notePiece('atlas.webp', 8, bytes(8, 2), 10) }, { missed: true });
  assert.equal(passing.size, 0);
});

/// Once what the worker has to do meanwhile is done.
const settled = () => new Promise((resolve) => setTimeout(resolve, 10));

/// A clock of the test's own for the worker's timers: `advance` runs those that are due.
function clock() {
  let now = 0;
  let last = 0;
  const timers = new Map();
  return {
    setTimeout: (run, ms) => timers.set(++last, { run, at: now + ms }) && last,
    clearTimeout: (id) => timers.delete(id),
    async advance(ms) {
      await settled();
      now += ms;
      for (const [id, { run, at }] of [...timers]) {
        if (at > now) continue;
        timers.delete(id);
        run();
      }
      await settled();
    },
  };
}

/// The worker with `files` listed as its build's, whose fetches `answer(count, signal)` answers,
/// the count of the fetch from 1 on; its store refuses everything, as a full one does.
async function fetchingWorker(files, answer) {
  const list = Object.fromEntries(Object.entries(files).map(([file, contents]) => [file, hashOf(contents)]));
  const time = clock();
  const fetched = [];
  const scope = {
    URL, Map, Set, Blob, Response, Headers, ReadableStream, AbortController, AbortSignal, performance, crypto,
    setTimeout: time.setTimeout, clearTimeout: time.clearTimeout,
    caches: { open: () => Promise.reject(new Error('the store is full')) },
    fetch: (address, { signal, headers }) => answer(fetched.push(address), signal, headers ?? {}),
    self: {
      location: { href: 'https://host/isles/worker.js' },
      addEventListener() {},
      // Asked whether the server holds a newer build: it holds none.
      registration: { update: () => fetched.push('worker.js') && Promise.resolve() },
    },
  };
  const parts = { pieces: ['answerPiece', 'notePiece'], streamed: ['checked'], wholes: ['checkedWhole'] };
  return { ...(await workerParts(scope, parts, { build: 'test', files: list, unpacked: {} })), fetched, time };
}

/// An answer that never comes, until `signal` breaks it off.
const never = (signal) => new Promise((_, reject) => signal.addEventListener('abort', () => reject(signal.reason)));

test('a whole fetch that brings nothing for its patience is broken off, and the next asker fetches anew', async () => {
  const atlas = bytes(0, 40_000);
  const { checkedWhole, fetched, time } = await fetchingWorker({ 'atlas.webp': atlas },
    (count, signal) => (count === 1 ? never(signal) : new Response(atlas)));
  const waiting = [checkedWhole('atlas.webp'), checkedWhole('atlas.webp')].map((one) => one.then(() => 'came', () => 'cut'));
  await time.advance(14_000);
  assert.equal(fetched.length, 1, 'every asker takes the one fetch');
  await time.advance(2_000);
  assert.deepEqual(await Promise.all(waiting), ['cut', 'cut']);
  const again = await checkedWhole('atlas.webp');
  assert.deepEqual(Buffer.from(await again.bytes.arrayBuffer()), Buffer.from(atlas));
  assert.equal(fetched.length, 2);
});

test('a whole fetch whose bytes go on coming is never cut, however long it takes', async () => {
  const atlas = bytes(0, 10 * 16_384);
  let more;
  const body = new ReadableStream({ start: (stream) => (more = stream) });
  const { checkedWhole, time } = await fetchingWorker({ 'atlas.webp': atlas },
    () => new Response(body, { headers: { 'Content-Length': String(atlas.length) } }));
  let over = false;
  const whole = checkedWhole('atlas.webp').finally(() => (over = true));
  for (let from = 0; from < atlas.length; from += 16_384) {
    await time.advance(14_000);
    assert.equal(over, false);
    more.enqueue(atlas.subarray(from, from + 16_384));
  }
  more.close();
  assert.deepEqual(Buffer.from(await (await whole).bytes.arrayBuffer()), Buffer.from(atlas));
});

test('a whole answer that the page breaks off is no other build, and the server is not asked for one', async () => {
  const effect = bytes(0, 6_000);
  const { checked, fetched } = await fetchingWorker({ 'click.mp3': effect }, () => null);
  let more;
  const server = new Response(new ReadableStream({ start: (stream) => (more = stream) }),
    { headers: { 'Content-Length': String(effect.length) } });
  let over = 0;
  const reader = checked('click.mp3', server, { over: () => ++over }).body.getReader();
  await settled();
  const first = reader.read();
  for (const from of [0, 2_000]) {
    more.enqueue(effect.subarray(from, from + 2_000));
    await settled();
  }
  await first;
  // The rest is still to come as the page gives way.
  await reader.cancel();
  await settled();
  assert.deepEqual(fetched, []);
  assert.ok(over > 0, 'its whole on its way is over');
});

/// A server of the one file `whole`, whose fetches `sent` notes the headers of: it answers a piece
/// asked for by its range, carrying the validator that `tag()` gives; the whole file where the
/// piece's If-Range is not that validator, or for one that `misses` says it misses, another range.
function rangesHost(whole, { tag = () => '"a"', misses = () => false } = {}) {
  const sent = [];
  const answer = (count, signal, headers) => {
    sent.push(headers);
    const range = /^bytes=(\d+)-(\d*)$/.exec(headers.range ?? '');
    if (!range || (headers['If-Range'] && headers['If-Range'] !== tag())) {
      return new Response(whole, { headers: { ETag: tag(), 'Content-Length': String(whole.length) } });
    }
    const from = misses(headers.range) ? 0 : Number(range[1]);
    const end = range[2] === '' ? whole.length : Math.min(Number(range[2]) + 1, whole.length);
    return new Response(whole.slice(from, end), {
      status: 206,
      headers: { ETag: tag(), 'Content-Range': `bytes ${from}-${end - 1}/${whole.length}` },
    });
  };
  return { sent, answer };
}

/// The page's request for `range` of the atlas, as the worker is given it.
const pieceAsked = (range) => ({
  request: new Request('https://host/isles/atlas.webp', { headers: { range } }),
  clientId: '',
  waitUntil() {},
});

test('a whole given in the place of a piece says whether that piece would not do or an earlier one never passed', async () => {
  const atlas = bytes(0, 12);
  // Each piece asked for in turn; the marking of the last one's answer.
  const cases = [
    { name: 'the end, with nothing before it passed', asked: ['bytes=8-11'], marked: 'missed' },
    { name: 'the end, with the piece before it cut', asked: ['bytes=0-3', 'bytes=8-11'], marked: 'missed' },
    { name: 'a piece of another range', asked: ['bytes=4-7'], misses: true, marked: '1' },
    { name: 'the end of a file begun in another build', asked: ['bytes=4-11'], other: true, marked: '1' },
  ];
  for (const { name, asked, misses, other, marked } of cases) {
    const host = rangesHost(atlas, { misses: () => Boolean(misses) });
    const { answerPiece, notePiece } = await fetchingWorker({ 'atlas.webp': atlas }, host.answer);
    if (other) notePiece('atlas.webp', 0, new Uint8Array(4).buffer, atlas.length);
    let answered;
    for (const range of asked) answered = await answerPiece(pieceAsked(range), 'atlas.webp');
    assert.equal(answered.headers.get('X-Whole-In-Place-Of-Piece'), marked, name);
    assert.deepEqual(Buffer.from(await answered.arrayBuffer()), Buffer.from(atlas), name);
  }
});

test('only a piece after the first carries the validator, and a whole that answers the worker\'s own is said to be of a changed file', async () => {
  const atlas = bytes(0, 12);
  // A deploy that writes every file anew changes their validators, and not their bytes.
  let tag = '"a"';
  const host = rangesHost(atlas, { tag: () => tag });
  const { answerPiece } = await fetchingWorker({ 'atlas.webp': atlas }, host.answer);
  await answerPiece(pieceAsked('bytes=4-7'), 'atlas.webp');  // As a page before this one asked.
  tag = '"b"';
  const first = await answerPiece(pieceAsked('bytes=0-3'), 'atlas.webp');
  assert.equal(host.sent.at(-1)['If-Range'], undefined);
  assert.equal(first.status, 206);
  tag = '"c"';
  const rest = await answerPiece(pieceAsked('bytes=4-'), 'atlas.webp');
  assert.equal(host.sent.at(-1)['If-Range'], '"b"');
  assert.equal(rest.status, 200);
  assert.equal(rest.headers.get('X-Whole-In-Place-Of-Piece'), 'changed');
  assert.deepEqual(Buffer.from(await rest.arrayBuffer()), Buffer.from(atlas));
});

// What a first page fetched before the site's worker took it over, and what was still on its way
// through the worker as the page's title came up, in Node: each file is kept from the bytes that
// the page and the worker already have, never fetched from the server once more.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { hashOf } from '../write_worker.mjs';
import { workerParts } from './worker_parts.mjs';

const kRoot = 'https://host/isles/';
const bytes = (length, seed) => new Uint8Array(length).map((_, at) => (seed + at) % 251);
const atlas = bytes(12, 1);
const program = bytes(40, 2);
const script = bytes(30, 3);
const files = { 'atlas.webp': atlas, 'ninety-isles.wasm.gz': program, 'ninety-isles.js.gz': script };

/// The browser's store, each store a Map of its files' bytes by address.
function browserStore() {
  const stores = new Map();
  const addressOf = (request) => (typeof request === 'string' ? request : request.url);
  const cache = (held) => ({
    match: async (request) => {
      const found = held.get(addressOf(request));
      return found && new Response(found.slice(0));
    },
    put: async (request, response) => void held.set(addressOf(request), await response.arrayBuffer()),
    delete: async (request) => held.delete(addressOf(request)),
    keys: async () => [...held.keys()].map((url) => ({ url })),
  });
  const open = (name) => {
    if (!stores.has(name)) stores.set(name, new Map());
    return cache(stores.get(name));
  };
  return {
    stores,
    caches: {
      open: async (name) => open(name),
      keys: async () => [...stores.keys()],
      match: async (request, { cacheName }) => stores.has(cacheName) && open(cacheName).match(request),
    },
  };
}

/// The worker of a build of `files`, whose server answers a piece asked for by its range and a file
/// asked for whole, and notes each request in `asked`; the browser's own cache holds nothing. Gives
/// `message(data)`, a page's message, once the worker is done with it, and `piece(range)`, the
/// page's request for a piece of the atlas as it passes the worker.
async function worker() {
  const browser = browserStore();
  const asked = [];
  const listeners = { message: [] };
  const scope = {
    URL, Map, Set, ArrayBuffer, Blob, Request, Response, Headers, ReadableStream, AbortController, AbortSignal, performance, crypto,
    setTimeout, clearTimeout,
    caches: browser.caches,
    async fetch(address, { cache, headers = {} } = {}) {
      // As the browser does where its own cache holds no copy, or only pieces.
      if (cache === 'only-if-cached') throw new TypeError('Failed to fetch');
      const file = address.slice(kRoot.length);
      const whole = files[file];
      asked.push(`${file}${headers.range ? ` (${headers.range})` : ''}`);
      const range = /^bytes=(\d+)-(\d*)$/.exec(headers.range ?? '');
      if (!range) return new Response(whole);
      const from = Number(range[1]);
      const end = range[2] === '' ? whole.length : Number(range[2]) + 1;
      return new Response(whole.slice(from, end), {
        status: 206,
        headers: { 'Content-Range': `bytes ${from}-${end - 1}/${whole.length}`, 'Content-Type': 'image/webp' },
      });
    },
    self: {
      location: { href: `${kRoot}worker.js` },
      addEventListener: (type, listener) => listeners[type]?.push(listener),
      registration: { update: async () => asked.push('worker.js') },
      clients: { matchAll: async () => [] },
    },
  };
  const list = { build: 'test', files: Object.fromEntries(Object.entries(files).map(([file, contents]) => [file, hashOf(contents)])), unpacked: {} };
  const parts = await workerParts(scope, { pieces: ['answerPiece'], store: ['kept', 'checkedCopies'] }, list);
  const message = async (data) => {
    const waits = [];
    for (const listener of listeners.message) listener({ data: { ninetyIsles: data }, source: { postMessage() {} }, waitUntil: (p) => waits.push(p) });
    await Promise.all(waits);
  };
  const piece = async (range) => {
    const waits = [];
    const event = { request: new Request(`${kRoot}atlas.webp`, { headers: { range } }), clientId: '', waitUntil: (p) => waits.push(p) };
    const answer = await parts.answerPiece(event, 'atlas.webp');
    await Promise.all(waits);
    return answer;
  };
  /// Whether the store keeps the atlas, as this visit and the next read it.
  const keepsAtlas = async () => {
    parts.checkedCopies.clear();
    const found = await parts.kept('atlas.webp');
    return Boolean(found) && Buffer.from(await found.bytes.arrayBuffer()).equals(Buffer.from(atlas));
  };
  return { asked, message, piece, keepsAtlas };
}

/// A piece of the atlas that came past the worker, as the page hands it: `from` on, `to` excluded.
const handed = (from, to, of = atlas) => ({ address: `${kRoot}atlas.webp`, from, bytes: of.slice(from, to).buffer, length: of.length, kind: { type: 'image/webp' } });
/// What the page says came past the worker once the worker asks: the atlas, and the program and
/// its script, which it holds.
const whatCame = { came: [`${kRoot}atlas.webp`], held: { 'ninety-isles.wasm.gz': { bytes: program.slice().buffer }, 'ninety-isles.js.gz': { bytes: script.slice().buffer } } };

test('a file that the page and the worker have between them is kept, and nothing of it is fetched again', async () => {
  // Each step is a piece passing the worker or a message of the page's; `asked`, every request of
  // the server's.
  const other = bytes(12, 9);
  const cases = [
    {
      name: 'the rest of the atlas still on its way through the worker as the title comes up',
      steps: [['piece', 'bytes=0-3'], ['message', whatCame], ['piece', 'bytes=4-11']],
      asked: ['atlas.webp (bytes=0-3)', 'atlas.webp (bytes=4-11)'],
    },
    {
      name: 'every piece of it fetched past the worker, handed as it takes the page over',
      steps: [['message', { pieces: [handed(0, 4), handed(4, 12)] }], ['message', whatCame]],
      asked: [],
    },
    {
      name: 'its first piece past the worker, the rest through it',
      steps: [['message', { pieces: [handed(0, 4)] }], ['piece', 'bytes=4-11']],
      asked: ['atlas.webp (bytes=4-11)'],
    },
    {
      name: 'its last piece past the worker, the first through it',
      steps: [['piece', 'bytes=0-3'], ['message', { pieces: [handed(4, 12)] }], ['message', whatCame]],
      asked: ['atlas.webp (bytes=0-3)'],
    },
    {
      name: 'its pieces past the worker still on their way as the title comes up, handed as they come',
      steps: [['message', whatCame], ['message', { pieces: [handed(0, 4)] }], ['message', { pieces: [handed(4, 12)] }]],
      asked: [],
    },
    {
      name: 'pieces of another build\'s atlas handed',
      steps: [['message', { pieces: [handed(0, 12, other)] }]],
      asked: [],
      keeps: false,
    },
  ];
  for (const { name, steps, asked, keeps = true } of cases) {
    const page = await worker();
    for (const [kind, step] of steps) {
      if (kind === 'message') await page.message(step);
      else assert.equal((await page.piece(step)).status, 206, `${name}: ${step}`);
    }
    assert.deepEqual(page.asked, asked, name);
    assert.equal(await page.keepsAtlas(), keeps, name);
  }
});

test('the end of a file waits for the pieces before it that the page has on its way past the worker', async () => {
  // Asked for before the worker took the page over, the first piece comes after the end that
  // passed the worker, or comes to nothing.
  const cases = [
    { name: 'it comes', then: { pieces: [{ ...handed(0, 4), told: true }] }, status: 206, asked: ['atlas.webp (bytes=4-11)'], keeps: true },
    { name: 'it comes to nothing', then: { pieces: [], gone: [`${kRoot}atlas.webp`] }, status: 200, asked: ['atlas.webp (bytes=4-11)', 'atlas.webp'], keeps: true },
  ];
  for (const { name, then, status, asked, keeps } of cases) {
    const page = await worker();
    await page.message({ pieces: [], coming: [`${kRoot}atlas.webp`] });
    const end = page.piece('bytes=4-11');
    await new Promise((resolve) => setTimeout(resolve, 20));
    await page.message(then);
    assert.equal((await end).status, status, name);
    assert.deepEqual(page.asked, asked, name);
    assert.equal(await page.keepsAtlas(), keeps, name);
  }
});

// How a new build of the site's worker moves into the browser's store beside the build before, in
// Node: the store is a model of the browser's that refuses a file past its quota of bytes, and the
// server answers the files that changed when the case says so.

import assert from 'node:assert/strict';
import { test } from 'node:test';

import { hashOf } from '../write_worker.mjs';
import { workerParts } from './worker_parts.mjs';

const kRoot = 'https://host/isles/';

/// The browser's store of the site, its bytes at most `quota`: `stores` holds each store by name,
/// each file's bytes by address. `failing` may refuse a call first: `failing(what, name)` for
/// `what` 'keys' of the stores or of the store `name`, and throws to refuse it. `refused` is called
/// as a file is refused, `deleted(name, address)` as one is deleted, before its delete is over.
function browserStore(quota, { failing = () => {}, refused = () => {}, deleted = async () => {} } = {}) {
  const stores = new Map();
  const used = () => [...stores.values()].flatMap((files) => [...files.values()]).reduce((sum, { bytes }) => sum + bytes.byteLength, 0);
  const addressOf = (request) => (typeof request === 'string' ? request : request.url);
  const cache = (name) => {
    const files = stores.get(name);
    return {
      async match(request) {
        const found = files.get(addressOf(request));
        return found && new Response(found.bytes.slice(0), { headers: found.headers });
      },
      async put(request, response) {
        const bytes = await response.arrayBuffer();
        if (used() - (files.get(addressOf(request))?.bytes.byteLength ?? 0) + bytes.byteLength > quota) {
          refused(addressOf(request));
          throw new Error('QuotaExceededError');
        }
        files.set(addressOf(request), { bytes, headers: [...response.headers] });
      },
      async delete(request) {
        const gone = files.delete(addressOf(request));
        if (gone) await deleted(name, addressOf(request));
        return gone;
      },
      async keys() {
        failing('keys', name);
        return [...files.keys()].map((url) => ({ url }));
      },
    };
  };
  const caches = {
    async keys() {
      failing('keys');
      return [...stores.keys()];
    },
    async open(name) {
      if (!stores.has(name)) stores.set(name, new Map());
      return cache(name);
    },
    delete: async (name) => stores.delete(name),
    match: async (request, { cacheName }) => stores.has(cacheName) && cache(cacheName).match(request),
  };
  const keep = (name, files) => {
    stores.set(name, new Map(Object.entries(files).map(([file, bytes]) => [kRoot + file, { bytes: bytes.buffer, headers: [] }])));
  };
  return { caches, stores, keep };
}

/// The lock manager that the site's workers share, as the browser's does (navigator.locks): one
/// holder of a name at a time, the others waiting in order. `queued` is called as one waits.
function lockManager(queued = () => {}) {
  const holders = new Map();
  return {
    async request(name, task) {
      const { last, count } = holders.get(name) ?? { last: Promise.resolve(), count: 0 };
      let release;
      const mine = new Promise((resolve) => (release = resolve));
      holders.set(name, { last: last.then(() => mine), count: count + 1 });
      if (count > 0) queued(name);
      await last;
      try {
        return await task();
      } finally {
        const now = holders.get(name);
        if (--now.count === 0) holders.delete(name);
        release();
      }
    },
  };
}

/// The worker of a build of `files`, on `browser`'s store, whose server answers each of them once
/// `answer(file)` resolves. Gives the new build's parts that a case drives: the install
/// (gatherWhole), the clearing once it has taken over (clearBefore), and how it reads a kept file
/// (kept) and keeps one that it fetched (keepFetched). `build` names it; `locks`, the lock manager
/// that it shares with the other builds' workers.
async function newBuild(files, browser, answer = async () => {}, { build = 'new', locks = lockManager() } = {}) {
  const list = Object.fromEntries(Object.entries(files).map(([file, bytes]) => [file, hashOf(bytes)]));
  const fetched = [];
  const scope = {
    URL, Map, Set, Blob, Response, Headers, ReadableStream, AbortController, AbortSignal, performance, crypto, setTimeout, clearTimeout,
    caches: browser.caches,
    async fetch(address) {
      const file = address.slice(kRoot.length);
      fetched.push(file);
      await answer(file);
      return new Response(files[file]);
    },
    self: {
      location: { href: `${kRoot}worker.js` },
      addEventListener() {},
      registration: {},
      clients: { matchAll: async () => [] },
    },
    navigator: { locks },
  };
  const parts = { new_build: ['gatherWhole', 'clearBefore'], store: ['kept', 'keepFetched'] };
  return { ...(await workerParts(scope, parts, { build, files: list, unpacked: {} })), fetched };
}

const bytes = (length, seed) => new Uint8Array(length).map((_, at) => (seed + at) % 251);

/// Four files of a build before, which the store holds, and the new build's, in which only the
/// descriptor has changed, and grown.
const before = { 'a.webp': bytes(1000, 1), 'b.webp': bytes(1000, 2), 'c.webp': bytes(1000, 3), 'menu.xml': bytes(500, 4) };
const changed = { ...before, 'menu.xml': bytes(520, 5) };
const held = (browser) => [...browser.stores.values()].reduce((sum, files) => sum + files.size, 0);

/// Every file of the build before is read as the new build's own once it has taken over.
async function readsAll(build) {
  for (const file of Object.keys(changed)) {
    const copy = await build.kept(file);
    assert.ok(copy, `${file} is not kept`);
    assert.deepEqual(new Uint8Array(await copy.bytes.arrayBuffer()), changed[file], file);
  }
}

test('in a full store, a file that changed takes the room of the copies that the install made', async () => {
  // Room for one file more than the build before: one copy of the files that stay the same takes
  // it before the server's descriptor comes.
  let came;
  const coming = new Promise((resolve) => (came = resolve));
  const browser = browserStore(4500, { refused: came });
  browser.keep('ninety-isles-old', before);
  const build = await newBuild(changed, browser, (file) => file === 'menu.xml' && coming);
  await build.gatherWhole();
  assert.deepEqual(build.fetched, ['menu.xml']);
  assert.ok(browser.stores.get('ninety-isles-old').has(`${kRoot}menu.xml`), 'the build before lost its own copy');
  await build.clearBefore();
  await readsAll(build);
  assert.equal(held(browser), 4);
});

test('an install that cannot list what a store before holds fails, and the next one takes it all', async () => {
  for (const where of ['ninety-isles-old', undefined]) {
    let fails = true;
    const browser = browserStore(1e6, {
      failing: (what, name) => {
        if (name === where && fails) throw new Error('the store is busy');
      },
    });
    browser.keep('ninety-isles-old', before);
    const build = await newBuild(changed, browser);
    await assert.rejects(build.gatherWhole(), `${where ?? 'the stores'}`);
    fails = false;
    await build.gatherWhole();
    await build.clearBefore();
    await readsAll(build);
    assert.deepEqual([...browser.stores.keys()], ['ninety-isles-new']);
  }
});

test('an install that fails gives the build before back its copy that made room for the new one', async () => {
  // No room but that of the descriptor before, and a picture that changed too, which the server
  // cannot send.
  const browser = browserStore(3520);
  browser.keep('ninety-isles-old', before);
  const build = await newBuild({ ...changed, 'b.webp': bytes(1000, 6) }, browser, async (file) => {
    if (file === 'b.webp') throw new Error('no answer');
  });
  await assert.rejects(build.gatherWhole(), /no answer/);
  const kept = browser.stores.get('ninety-isles-old').get(`${kRoot}menu.xml`);
  assert.deepEqual(new Uint8Array(kept?.bytes ?? []), before['menu.xml']);
});

test('a file that changed keeps the room that its copy before made, while the build before keeps what it fetches', async () => {
  // A store full to the last byte, and a tab of the build before that fetches a small file as the
  // install takes the descriptor's room: it must not take that room, which would leave neither
  // build a copy of the descriptor.
  const late = { 'd.webp': bytes(300, 7) };
  let queued;
  const waits = new Promise((resolve) => (queued = resolve));
  const locks = lockManager(() => queued());
  let landed = null;
  const browser = browserStore(3500, {
    async deleted(name, address) {
      if (name !== 'ninety-isles-old' || address !== `${kRoot}menu.xml` || landed) return;
      landed = old.keepFetched('d.webp', late['d.webp'].buffer.slice(0), { type: 'image/webp', encoding: null });
      await Promise.race([landed, waits]);
    },
  });
  browser.keep('ninety-isles-old', before);
  const old = await newBuild({ ...before, ...late }, browser, undefined, { build: 'old', locks });
  const build = await newBuild({ ...changed, 'menu.xml': bytes(500, 5), ...late }, browser, undefined, { locks });
  await build.gatherWhole();
  await landed;
  const menu = await build.kept('menu.xml');
  assert.ok(menu, 'the new build lost its descriptor');
  assert.deepEqual(new Uint8Array(await menu.bytes.arrayBuffer()), bytes(500, 5));
  await build.clearBefore();
  assert.ok(await build.kept('menu.xml'), 'the new build lost its descriptor once it took over');
});

test('what changed and found no room is kept in the room of the copies before, once the build before is cleared away', async () => {
  // Ten bytes free, and a descriptor and a picture that each grew by twenty: neither the install
  // nor the visit that fetches them can keep them, until the copies before go, which are no
  // build's that plays; the descriptor, asked for first, takes their room.
  const browser = browserStore(3810);
  browser.keep('ninety-isles-old', { ...before, 'x.webp': bytes(300, 8) });
  const build = await newBuild({ ...changed, 'x.webp': bytes(320, 9) }, browser);
  await build.gatherWhole();
  assert.equal(await build.kept('menu.xml'), null);
  await build.keepFetched('menu.xml', changed['menu.xml'].buffer.slice(0), { type: 'text/xml', encoding: null });
  await build.keepFetched('x.webp', bytes(320, 9).buffer, { type: 'image/webp', encoding: null });
  await build.clearBefore();
  const ours = browser.stores.get('ninety-isles-new');
  assert.deepEqual(new Uint8Array(ours?.get(`${kRoot}menu.xml`)?.bytes ?? []), changed['menu.xml'], 'the descriptor is not kept');
  assert.deepEqual([...browser.stores.get('ninety-isles-old').keys()], ['a.webp', 'b.webp', 'c.webp'].map((file) => kRoot + file));
  await readsAll(build);
});

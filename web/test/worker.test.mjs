// How the site's worker sees a file that the page asks for a piece at a time, in Node: the page may
// have two pieces of one file on their way at once, which pass in whatever order the line gives.

import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

import { joined as joinedWorker } from '../write_worker.mjs';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

/// The worker's own script, its parts joined in as the build writes it, but for its list of files.
async function worker() {
  const text = await joinedWorker(path.join(web, 'worker.js'));
  const scope = { URL, Map, self: { location: { href: 'https://host/isles/worker.js' }, addEventListener() {} } };
  return vm.runInNewContext(`${text}\n({ notePiece, onItsWay, passing })`, scope);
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

test('the end of a file whose earlier piece never passed, nor is on its way, is said to be missed', async () => {
  const { notePiece, onItsWay, passing } = await worker();
  onItsWay.set('atlas.webp', 0);
  assert.deepEqual({ ...notePiece('atlas.webp', 0, bytes(0, 4), 10) }, {});
  assert.deepEqual({ ...notePiece('atlas.webp', 8, bytes(8, 2), 10) }, { missed: true });
  assert.equal(passing.size, 0);
});

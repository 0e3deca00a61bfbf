// The order in which the page's picture workers take the pictures, in Node: a picture that a
// screen waits for never waits behind one that is decoded ahead of need. The workers here are
// models that note what they are handed and answer when the test says.

import assert from 'node:assert/strict';
import path from 'node:path';
import { setImmediate as settle } from 'node:timers/promises';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

import { bundle } from '../bundle.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const file = path.join(root, 'web/pictures.js');
/// The page's decoders as the page's bundle holds them.
const source = await bundle(file, { source: 'export { pictureDecoders } from "./pictures.js";', exposing: 'decoding' });

/// The page's decoders with `cores` cores, over model workers, each of which keeps the ids that
/// it was handed and has not answered yet.
function decodersWith(cores) {
  const workers = [];
  class Worker {
    constructor() {
      this.given = [];
      workers.push(this);
    }
    postMessage({ id }) { this.given.push(id); }
    terminate() {}
    /// Answers the first picture that it has to do.
    answer() {
      const id = this.given.shift();
      this.onmessage({ data: { id, width: 1, height: 1, pixels: new ArrayBuffer(4) } });
    }
  }
  const page = { navigator: { hardwareConcurrency: cores }, Worker, OffscreenCanvas: class {}, Blob, URL, islesPictureWorkerSource: () => '' };
  page.window = page;
  const decoders = vm.runInNewContext(source, page, { filename: file }).pictureDecoders();
  decoders.start();
  let asked = 0;
  /// Asks for a picture, waited for or not, and says when it is decoded, by its name.
  const decoded = [];
  const ask = (waited) => {
    const name = `picture${++asked}`;
    decoders.pixelsOf(new Blob([name]), { waited, name }).then(() => decoded.push(name));
    return name;
  };
  const holding = () => workers.map((worker) => worker.given.length);
  return { decoders, workers, ask, holding, decoded };
}

test('a picture that a screen waits for goes to a worker that decodes nothing ahead of need', async () => {
  const { decoders, workers, ask, holding, decoded } = decodersWith(8);
  assert.equal(workers.length, 4);
  for (let i = 0; i < 6; ++i) ask(false);
  // Three take a picture ahead each, and one stays free; the rest wait on the page.
  assert.deepEqual(holding(), [1, 1, 1, 0]);
  ask(true);
  assert.deepEqual(holding(), [1, 1, 1, 1], 'the waited picture went to the free worker');
  // A second one goes beside the first, not behind a picture ahead.
  ask(true);
  assert.deepEqual(holding(), [1, 1, 1, 2]);
  // Raised, a picture that waited on the page goes to a worker at once, before those ahead of it.
  decoders.raise('picture5');
  assert.deepEqual(holding(), [1, 1, 1, 3]);
  // As workers come free, what waits on the page takes them, while one stays free.
  workers[0].answer();
  workers[1].answer();
  await settle();
  assert.deepEqual(holding(), [1, 0, 1, 3], 'picture4 took one of the two that came free');
  // Every one is decoded in the end.
  for (let round = 0; round < 3; ++round) {
    for (const worker of workers) while (worker.given.length) worker.answer();
    await settle();
  }
  assert.equal(decoded.length, 8, `decoded: ${decoded.join(', ')}`);
});

test('with one worker, a picture ahead of need takes it only when nothing else is to do', async () => {
  const { workers, ask, holding, decoded } = decodersWith(2);
  assert.equal(workers.length, 1);
  ask(true);
  ask(false);
  assert.deepEqual(holding(), [1], 'the picture ahead waits on the page');
  ask(true);
  assert.deepEqual(holding(), [2], 'what a screen waits for goes to the worker at once');
  workers[0].answer();
  workers[0].answer();
  await settle();
  assert.deepEqual(holding(), [1]);
  workers[0].answer();
  await settle();
  assert.deepEqual(decoded, ['picture1', 'picture3', 'picture2']);
});

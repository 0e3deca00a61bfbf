// The picture worker's arithmetic, in Node. A canvas keeps its colours premultiplied and hands them
// back divided by alpha again: the worker takes its pixels only if what comes back premultiplies to
// the renderer's bytes, which it tries first on every colour at every alpha. Here the canvas is a
// model that rounds one way or another, and the worker runs from its own source, as the page
// starts it.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { setImmediate as settle } from 'node:timers/promises';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const file = path.join(root, 'src/host/browser/picture_worker.js');
const source = await readFile(file, 'utf8');

/// The file's functions, as the program's script holds them.
const worker = vm.runInNewContext(`${source}\n({ islesPremultiplied, islesPrepared, islesPictureProbe, islesKeepsPremultiplied, islesPictureWorkerSource })`, {}, { filename: file });

/// How a canvas may round: as it keeps a colour premultiplied, and as it divides it again.
const kCanvases = {
  nearest: { keep: (c, a) => Math.round((c * a) / 255), give: (p, a) => Math.min(255, Math.round((p * 255) / a)) },
  truncating: { keep: (c, a) => Math.floor((c * a) / 255), give: (p, a) => Math.min(255, Math.floor((p * 255) / a)) },
};

/// What a canvas that rounds so hands back of `pixels`.
function throughCanvas(pixels, { keep, give }) {
  const back = new Uint8ClampedArray(pixels.length);
  for (let i = 0; i < pixels.length; i += 4) {
    const alpha = pixels[i + 3];
    for (let c = 0; c < 3; ++c) back[i + c] = alpha === 0 ? 0 : give(keep(pixels[i + c], alpha), alpha);
    back[i + 3] = alpha;
  }
  return back;
}

describe('premultiplying', () => {
  test('rounds each colour to nearest, as the renderer does, and makes a clear pixel black', () => {
    const cases = [
      // colour, alpha, premultiplied
      [255, 255, 255], [200, 255, 200], [0, 128, 0],
      [255, 128, 128], [1, 128, 1], [1, 127, 0], [100, 51, 20], [3, 85, 1], [2, 64, 1],
      [255, 0, 0], [77, 0, 0],
    ];
    for (const [colour, alpha, want] of cases) {
      const [r, g, b, a] = worker.islesPremultiplied([colour, colour, colour, alpha]);
      assert.deepEqual([r, g, b, a], [want, want, want, alpha], `${colour} at alpha ${alpha}`);
    }
  });

  test('hands the pixels over as the renderer uploads them: premultiplied, blue first', () => {
    assert.deepEqual([...worker.islesPrepared([10, 20, 200, 128, 1, 2, 3, 0, 255, 0, 7, 255])],
      [100, 10, 5, 128, 0, 0, 0, 0, 7, 0, 255, 255]);
  });

  test('prepares a typed array a pixel at a time to the same bytes, every colour at every alpha', () => {
    const probe = worker.islesPictureProbe();
    // A plain array goes a byte at a time, premultiplied as above and then swapped.
    const byBytes = worker.islesPrepared(Array.from(probe));
    const byWords = worker.islesPrepared(probe);
    assert.ok(byWords.every((value, i) => value === byBytes[i]));
    // A view that does not begin on a word goes a byte at a time too.
    const shifted = new Uint8Array(probe.length + 1);
    shifted.set(probe, 1);
    assert.deepEqual(worker.islesPrepared(shifted.subarray(1)), byWords);
  });

  test('the probe holds every value of each colour at every alpha', () => {
    const probe = worker.islesPictureProbe();
    assert.equal(probe.length, 256 * 256 * 4);
    for (let c = 0; c < 3; ++c) {
      const seen = new Set();
      for (let i = 0; i < probe.length; i += 4) seen.add(probe[i + 3] * 256 + probe[i + c]);
      assert.equal(seen.size, 256 * 256, `colour ${c}`);
    }
  });
});

describe('a canvas\'s round trip', () => {
  const probe = worker.islesPictureProbe();

  test('that rounds to nearest both ways gives back pixels that premultiply to the same bytes', () => {
    const back = throughCanvas(probe, kCanvases.nearest);
    assert.ok(worker.islesKeepsPremultiplied(probe, back));
    // Not the same pixels, only the same once premultiplied: the test would prove nothing else.
    assert.ok(back.some((value, i) => value !== probe[i]));
  });

  test('that truncates is found out', () => {
    assert.equal(worker.islesKeepsPremultiplied(probe, throughCanvas(probe, kCanvases.truncating)), false);
  });

  test('that moves one colour of one pixel is found out', () => {
    const back = throughCanvas(probe, kCanvases.nearest);
    const at = (200 * 256 + 17) * 4 + 1;  // Green at alpha 200.
    back[at] = back[at] > 128 ? back[at] - 2 : back[at] + 2;
    assert.equal(worker.islesKeepsPremultiplied(probe, back), false);
  });
});

/// The worker's own program in a scope of its own, with a canvas that rounds so: the messages that
/// it posts for a picture of `width` by `height` pixels.
async function runWorker(canvas, width, height) {
  const posted = [];
  const bitmap = (image) => ({ width: image.width, height: image.height, pixels: image.data, close() {} });
  const scope = {
    ImageData: class {
      constructor(data, w, h) {
        Object.assign(this, { data, width: w, height: h });
      }
    },
    createImageBitmap: async (image) => bitmap(image),
    OffscreenCanvas: class {
      constructor(w, h) {
        Object.assign(this, { width: w, height: h });
      }
      getContext() {
        let drawn = null;
        return {
          drawImage: (image) => (drawn = image.pixels),
          getImageData: () => ({ data: throughCanvas(drawn, canvas) }),
        };
      }
    },
    postMessage: (message) => posted.push(message),
  };
  vm.runInNewContext(worker.islesPictureWorkerSource(), scope, { filename: 'picture worker' });
  const picture = { width, height, data: worker.islesPictureProbe().subarray(0, width * height * 4) };
  scope.onmessage({ data: { id: 7, blob: picture } });
  for (let turn = 0; turn < 20 && posted.length === 0; ++turn) await settle();
  return posted;
}

describe('the worker, from its own source', () => {
  test('hands back the pixels, prepared, where the canvas rounds to nearest', async () => {
    const [answer, ...more] = await runWorker(kCanvases.nearest, 256, 3);
    assert.deepEqual(more, []);
    assert.deepEqual([answer.id, answer.width, answer.height], [7, 256, 3]);
    const sent = worker.islesPictureProbe().subarray(0, 256 * 3 * 4);
    assert.deepEqual([...new Uint8Array(answer.pixels)], [...worker.islesPrepared(sent)]);
  });

  test('says that it is inexact where the canvas truncates, so that WebGL decodes instead', async () => {
    const posted = await runWorker(kCanvases.truncating, 256, 3);
    assert.deepEqual(JSON.parse(JSON.stringify(posted)), [{ id: 7, inexact: true }]);
  });
});

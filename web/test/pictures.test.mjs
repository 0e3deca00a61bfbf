// The pictures as the browser decodes them for the renderer, in headless Chromium, several at once
// in the page's workers: they come premultiplied and blue first, as the renderer uploads them on
// both devices, from the bytes of the served WebP as its own decoder (dwebp) gives them, and as big
// as the baked pngs.
//
// ISLES_SITE names another site, ISLES_APP the folder of the baked files; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { Game } from './game.mjs';
import { decodePng } from './png.mjs';
import { screens } from './screens.mjs';
import { siteInBrowser } from './site.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ISLES_SITE ?? path.join(root, 'build/web/site');
const baked = process.env.ISLES_APP ?? path.join(root, 'build/release');

/// Pictures with soft edges and every kind of alpha: the loader's, the vikings', the effects' and a
/// font's.
const kPictures = ['head/hd/atlas_loader', 'head/hd/atlas_vikings', 'head/hd/atlas_effects', 'fonts/font1'];

/// As the renderer uploads a picture on the desktop and in the browser alike: premultiplied, and
/// blue first.
function asUploaded(rgba) {
  const out = new Uint8Array(rgba.length);
  for (let i = 0; i < rgba.length; i += 4) {
    const alpha = rgba[i + 3];
    for (let c = 0; c < 3; ++c) out[i + 2 - c] = alpha === 0 ? 0 : Math.floor((rgba[i + c] * alpha + 127) / 255);
    out[i + 3] = alpha;
  }
  return out;
}

/// The RGBA of a WebP as libwebp's own decoder gives it, which is exact for the site's pictures.
async function decodedWebp(file, scratch) {
  const pam = path.join(scratch, 'decoded.pam');
  execFileSync('dwebp', ['-quiet', file, '-pam', '-o', pam]);
  const bytes = await readFile(pam);
  const end = bytes.indexOf('ENDHDR\n') + 'ENDHDR\n'.length;
  const header = Object.fromEntries(
    bytes.subarray(0, end).toString('latin1').split('\n').map((line) => line.split(' ')));
  assert.equal(header.DEPTH, '4', file);
  return { width: Number(header.WIDTH), height: Number(header.HEIGHT), data: bytes.subarray(end) };
}

const held = siteInBrowser(site);

test('the browser decodes the pictures, off the page and side by side, to the desktop\'s bytes', { timeout: 180_000 }, async () => {
  const context = await held.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const game = new Game(await context.newPage(), { shots: path.join(root, 'build/web/test-shots/pictures') });
  await game.page.goto(held.served.url);
  await game.waitFor(screens.title, { timeout: 60_000 });
  const hashes = new Map();
  await game.page.exposeFunction('hashOfPixels', async (name, base64) =>
    hashes.set(name, createHash('sha256').update(Buffer.from(base64, 'base64')).digest('hex')));
  assert.equal(await game.page.evaluate(() => Module.islesPictures.way()), 'worker');
  assert.ok(await game.page.evaluate(() => Module.islesPictures.workers()) > 1);
  const scratch = await mkdtemp(path.join(os.tmpdir(), 'isles-pictures-'));
  const served = {};
  const expected = {};
  for (const name of kPictures) {
    const png = decodePng(await readFile(path.join(baked, `${name}.png`)));
    assert.equal(png.channels, 4, name);
    const reference = await decodedWebp(path.join(site, `${name}.webp`), scratch);
    assert.deepEqual([reference.width, reference.height], [png.width, png.height], name);
    expected[name] = { width: png.width, height: png.height, prepared: true, hash: createHash('sha256').update(asUploaded(reference.data)).digest('hex') };
    served[name] = (await readFile(path.join(site, `${name}.webp`))).toString('base64');
  }
  // All asked for at once, as a screen's atlases are.
  const got = await game.page.evaluate(async (files) => {
    const answers = await Promise.all(Object.entries(files).map(async ([name, base64]) => {
      const blob = new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]);
      const { width, height, pixels, prepared } = await Module.islesPictures.pixelsOf(blob);
      let text = '';
      for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
      await window.hashOfPixels(name, btoa(text));
      return [name, { width, height, prepared }];
    }));
    return Object.fromEntries(answers);
  }, served);
  for (const name of kPictures) {
    assert.deepEqual({ ...got[name], hash: hashes.get(name) }, expected[name], name);
  }
  await rm(scratch, { recursive: true });
  assert.deepEqual(game.errors, []);
  await context.close();
});

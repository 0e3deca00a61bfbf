// The pictures as the browser decodes them for the renderer, in headless Chromium: premultiplied,
// as the renderer does on both devices, they are the desktop's bytes, those of the baked pngs.
//
// ISLES_SITE names another site, ISLES_APP the folder of the baked files; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serve } from '../serve.mjs';
import { launchChromium } from './chromium.mjs';
import { Game } from './game.mjs';
import { decodePng } from './png.mjs';
import { screens } from './screens.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ISLES_SITE ?? path.join(root, 'build/web/site');
const baked = process.env.ISLES_APP ?? path.join(root, 'build/release');

/// Pictures with soft edges and every kind of alpha: the loader's, the vikings', the effects' and a
/// font's.
const kPictures = ['head/hd/atlas_loader', 'head/hd/atlas_vikings', 'head/hd/atlas_effects', 'fonts/font1'];

/// As the renderer premultiplies, on the desktop and in the browser alike.
function premultiplied(rgba) {
  const out = new Uint8Array(rgba.length);
  for (let i = 0; i < rgba.length; i += 4) {
    const alpha = rgba[i + 3];
    for (let c = 0; c < 3; ++c) out[i + c] = alpha === 0 ? 0 : Math.floor((rgba[i + c] * alpha + 127) / 255);
    out[i + 3] = alpha;
  }
  return out;
}

let browser;
let served;
before(async () => {
  served = await serve(site, { base: '/isles/' });
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  served?.server.close();
});

test('the browser decodes the pictures, off the page, to bytes that premultiply to the desktop\'s', { timeout: 180_000 }, async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const game = new Game(await context.newPage(), { shots: path.join(root, 'build/web/test-shots/pictures') });
  await game.page.goto(served.url);
  await game.waitFor(screens.title, { timeout: 60_000 });
  await game.page.exposeFunction('premultipliedHash', async (base64) =>
    createHash('sha256').update(premultiplied(Buffer.from(base64, 'base64'))).digest('hex'));
  assert.equal(await game.page.evaluate(() => Module.islesPictures.way()), 'worker');
  for (const name of kPictures) {
    const png = decodePng(await readFile(path.join(baked, `${name}.png`)));
    assert.equal(png.channels, 4, name);
    const desktop = createHash('sha256').update(premultiplied(png.data)).digest('hex');
    const webp = (await readFile(path.join(site, `${name}.webp`))).toString('base64');
    const browserSide = await game.page.evaluate(async (served) => {
      const blob = new Blob([Uint8Array.from(atob(served), (c) => c.charCodeAt(0))]);
      const { width, height, pixels } = await Module.islesPictures.pixelsOf(blob);
      let text = '';
      for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
      return { width, height, hash: await window.premultipliedHash(btoa(text)) };
    }, webp);
    assert.deepEqual(browserSide, { width: png.width, height: png.height, hash: desktop }, name);
  }
  assert.deepEqual(game.errors, []);
  await context.close();
});

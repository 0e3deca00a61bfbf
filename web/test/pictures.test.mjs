// The pictures as the browser decodes them for the renderer, in headless Chromium, several at once
// in the page's workers: they come premultiplied and blue first, as the renderer uploads them on
// both devices, from the bytes of the served WebP as its own decoder (dwebp) gives them, and as big
// as the baked pngs; the same whether decoded at the program's asking or ahead of it, as the page
// decodes what it fetched ahead for the loader and the title. The program takes what was decoded
// ahead only for the very bytes that were.
//
// ISLES_SITE names another site, ISLES_APP the folder of the baked files; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { root, site } from './built.mjs';
import { Game } from './game.mjs';
import { decodePng } from './png.mjs';
import { screens } from './screens.mjs';
import { siteInBrowser } from './site.mjs';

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
  assert.equal(await game.page.evaluate(() => Module.islesPictureDecoders.way()), 'worker');
  assert.ok(await game.page.evaluate(() => Module.islesPictureDecoders.workers()) > 1);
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
  // All asked for at once, as a screen's atlases are, and each decoded ahead beside.
  const got = await game.page.evaluate(async (files) => {
    const decoders = Module.islesPictureDecoders;
    const hashed = async (name, { width, height, pixels, prepared }) => {
      let text = '';
      for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
      await window.hashOfPixels(name, btoa(text));
      return { width, height, prepared };
    };
    const answers = await Promise.all(Object.entries(files).map(async ([name, base64]) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      decoders.decodeAhead(`ahead/${name}`, bytes);
      const asked = await hashed(name, await decoders.pixelsOf(new Blob([bytes])));
      const ahead = await hashed(`ahead/${name}`, await decoders.take(`ahead/${name}`, bytes.slice()));
      return [name, { asked, ahead }];
    }));
    return Object.fromEntries(answers);
  }, served);
  for (const name of kPictures) {
    assert.deepEqual({ ...got[name].asked, hash: hashes.get(name) }, expected[name], name);
    assert.deepEqual({ ...got[name].ahead, hash: hashes.get(`ahead/${name}`) }, expected[name], `${name}, decoded ahead`);
  }
  await rm(scratch, { recursive: true });
  assert.deepEqual(game.errors, []);
  await context.close();
});

/// The pictures that the page fetches ahead at 1280×720: the loader's and the title's.
const kAhead = ['fonts/font1', 'fonts/font2', ...['loader', 'dark', 'stuff', 'menu'].map((name) => `head/hd/atlas_${name}`)]
  .map((name) => `${name}.webp`).sort();

const aheadState = (page) => page.evaluate(() => Module.islesPictureDecoders.aheadState());

test('the program takes the pictures decoded ahead, on a first visit and a return, and holds none beyond the title', { timeout: 180_000 }, async () => {
  const context = await held.browser.newContext({ viewport: { width: 1280, height: 720 } });
  for (const visit of ['first', 'return']) {
    const game = new Game(await context.newPage(), { shots: path.join(root, `build/web/test-shots/pictures-${visit}`) });
    await game.page.goto(held.served.url);
    await game.waitFor(screens.title, { timeout: 60_000 });
    // Once the game asks for its sounds, behind the title, nothing decoded ahead is held.
    await game.poll('the sounds are asked for', () => game.page.evaluate(() =>
      performance.getEntriesByType('resource').some(({ name }) => name.includes('/sounds/'))));
    const state = await aheadState(game.page);
    assert.deepEqual([...state.decoded].sort(), kAhead, visit);
    assert.deepEqual([...state.taken].sort(), kAhead, visit);
    assert.deepEqual({ anew: state.anew, dropped: state.dropped, held: state.held }, { anew: [], dropped: [], held: [] }, visit);
    assert.deepEqual(game.errors, [], visit);
    await game.page.close();
  }
  await context.close();
});

/// Before the page's scripts: what the program asks the page to decode of its own is noted by
/// length.
function noteDecoded() {
  window.decodedAtAsking = [];
  Object.defineProperty(window, 'Module', {
    configurable: true,
    set(value) {
      Object.defineProperty(window, 'Module', { value, writable: true, configurable: true });
      const { pixelsOf } = value.islesPictureDecoders;
      value.islesPictureDecoders.pixelsOf = (blob, need) => {
        window.decodedAtAsking.push(blob.size);
        return pixelsOf(blob, need);
      };
    },
  });
}

test('the program decodes anew a picture whose bytes are not those decoded ahead', { timeout: 180_000 }, async () => {
  const changed = 'head/hd/atlas_stuff.webp';
  // The same picture, of the same size, encoded otherwise: wholly lossless.
  const scratch = await mkdtemp(path.join(os.tmpdir(), 'isles-pictures-'));
  const file = path.join(scratch, 'other.webp');
  execFileSync('cwebp', ['-quiet', '-lossless', path.join(baked, 'head/hd/atlas_stuff.png'), '-o', file]);
  const other = await readFile(file);
  await rm(scratch, { recursive: true });
  assert.notDeepEqual(other, await readFile(path.join(site, changed)));

  // The page's first request for it is answered with the other bytes, which are of no build that
  // the site lists, as a deploy in place may leave them: the page decodes them ahead, and the
  // program, refusing them, asks for the file again past the browser's copies, and is given the
  // site's own.
  const context = await held.browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(noteDecoded);
  let answered = 0;
  await context.route(`**/${changed}`, (route) => (answered++ === 0
    ? route.fulfill({ status: 200, contentType: 'image/webp', body: other })
    : route.continue()));
  const game = new Game(await context.newPage(), { shots: path.join(root, 'build/web/test-shots/pictures-anew') });
  await game.page.goto(held.served.url);
  await game.waitFor(screens.title, { timeout: 60_000 });
  const state = await aheadState(game.page);
  assert.deepEqual(state.anew, [changed]);
  assert.deepEqual([...state.taken].sort(), kAhead.filter((name) => name !== changed));
  // The site's own bytes were decoded at the program's asking.
  const own = await readFile(path.join(site, changed));
  assert.ok((await game.page.evaluate(() => window.decodedAtAsking)).includes(own.length));
  // Fetched twice, as the first bytes were refused, and nothing else.
  assert.equal(answered, 2);
  assert.deepEqual(game.errors.filter((error) => error !== `fetched twice: ${new URL(changed, held.served.url)}`), []);
  await context.close();
});

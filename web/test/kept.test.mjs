// The page's store is never trusted over the server, in headless Chromium: a kept file whose bytes
// are not the build's is dropped and fetched again before anything is said, a new build copies only
// what matches, and a tab that plays on one build is handed no file of another.
//
// ISLES_SITE names another site; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { writeWorker } from '../write_worker.mjs';
import { root, shotsOf, site } from './built.mjs';
import { Game, recordNow, storageWith } from './game.mjs';
import { screens, taps } from './screens.mjs';
import {
  askedSince, comment, contextsOfOneBrowser, copyOf, kFirstLoad, keptAddressed, keptHash, keptNames, noteDescriptors,
  serveCounted, visit,
} from './visits.mjs';

const shots = shotsOf('kept');

const contextOf = contextsOfOneBrowser();

/// Puts other bytes in the place of the kept `file`, under the headers that it was kept with: the
/// first half of them, which neither unpacks, decodes nor reads.
function damage(page, file) {
  return page.evaluate(async (damaged) => {
    const [name] = (await caches.keys()).filter((kept) => kept.startsWith('ninety-isles-'));
    const cache = await caches.open(name);
    const kept = await cache.match(damaged);
    if (!kept) throw new Error(`${damaged} is not kept`);
    const bytes = new Uint8Array(await kept.arrayBuffer());
    await cache.put(damaged, new Response(bytes.slice(0, bytes.length >> 1), { headers: kept.headers }));
  }, file);
}

const served = (file) => `/isles/${file}`;

// The program and its script are kept unpacked beside the packed files, which are read only to
// unpack them again.
const kAlsoDamaged = { 'ninety-isles.wasm.gz': ['ninety-isles.wasm'], 'ninety-isles.js.gz': ['ninety-isles.js'] };

for (const file of ['ninety-isles.wasm.gz', 'ninety-isles.js.gz', 'head/sd/atlas_menu.webp', 'head/sd/atlas_menu.xml']) {
  test(`a damaged kept ${file} is fetched again, once, and kept whole`, { timeout: 240_000 }, async () => {
    const server = await serveCounted(site);
    const context = await contextOf();
    try {
      const first = await visit(context, server, path.join(shots, `${path.basename(file)}-first`));
      await askedSince(server, 0);
      // Once the page has put the unpacked copies in their place, which it does behind the title.
      await first.poll('the unpacked copies are in their place', async () => (await keptAddressed(first.page)).length === 2,
        { timeout: kFirstLoad });
      const whole = await keptHash(first.page, file);
    assert.ok(whole, `${file} is kept`);
      assert.ok(whole, `${file} is kept`);
      const alsoWhole = await Promise.all((kAlsoDamaged[file] ?? []).map((other) => keptHash(first.page, other)));
      for (const damaged of [file, ...(kAlsoDamaged[file] ?? [])]) await damage(first.page, damaged);
      await first.page.close();

      const from = server.asked.length;
      const second = await visit(context, server, path.join(shots, `${path.basename(file)}-second`));
      const asked = await askedSince(server, from);
      assert.deepEqual(second.errors, []);
      assert.equal(asked.filter((one) => one === served(file)).length, 1, asked.join(' '));
      assert.deepEqual(await keptHash(second.page, file), whole);
      for (const [i, other] of (kAlsoDamaged[file] ?? []).entries()) {
        assert.deepEqual(await keptHash(second.page, other), alsoWhole[i], other);
      }
      await second.page.close();
    } finally {
      await context.close();
      await server.stop();
    }
  });
}

test('a new build fetches a kept file that is damaged rather than copy it', { timeout: 240_000 }, async () => {
  const { copy, done } = await copyOf(site);
  const server = await serveCounted(copy);
  const context = await contextOf();
  try {
    // The comic's picture, which the title never shows: the line fetches it ahead, and it is kept
    // whole once the comic is on the screen.
    const file = 'head/sd/atlas_comics.webp';
    const first = await visit(context, server, path.join(shots, 'new-build-first'));
    await first.tapAway(taps.play, screens.title, { how: 'click' });
    await first.waitFor(screens.comic, { timeout: kFirstLoad });
    const whole = await keptHash(first.page, file);
    await damage(first.page, file);
    await first.page.close();

    await comment(copy, 'index.html', 'new');
    await writeWorker(path.join(root, 'web/worker.js'), copy);
    const from = server.asked.length;
    // A page of the site that plays nothing finds the new build: the game's title would fetch the
    // damaged file ahead meanwhile, mending it before the new build came to it.
    const finder = new Game(await context.newPage(), { shots: path.join(shots, 'new-build-finder') });
    await finder.page.goto(new URL('no-such-page', server.url).href);
    await finder.poll('the new build is installed', () =>
      finder.page.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting)));
    const asked = await askedSince(server, from);
    assert.ok(asked.includes(served(file)), asked.join(' '));
    await finder.page.close();
    const second = await visit(context, server, path.join(shots, 'new-build-second'));
    assert.deepEqual(second.errors, []);
    // The store before goes behind the title.
    await second.poll('the store before is gone', async () => (await keptNames(second.page)).length === 1,
      { timeout: kFirstLoad });
    assert.deepEqual(await keptHash(second.page, file), whole);
    await second.page.close();
  } finally {
    await context.close();
    await server.stop();
    await done();
  }
});

test('a tab that plays on when a new build is put on the server is handed none of its files, and a tap takes it', { timeout: 240_000 }, async () => {
  const { copy, done } = await copyOf(site);
  const server = await serveCounted(copy);
  const record = await recordNow(path.join(root, 'web/test/one-win-away.json'));
  const context = await contextOf({ storageState: storageWith(server.url, record) });
  await context.addInitScript(noteDescriptors);
  try {
    const game = await visit(context, server, path.join(shots, 'playing'));
    const asked = new Set(await askedSince(server, 0));
    // Every descriptor that the tab has not fetched yet is another build's now.
    const { files } = await writeWorker(path.join(root, 'web/worker.js'), copy);
    const later = Object.keys(files).filter((file) => file.endsWith('.xml') && !asked.has(served(file)));
    assert.ok(later.length > 0);
    for (const file of later) await comment(copy, file, 'new');
    await writeWorker(path.join(root, 'web/worker.js'), copy);

    await game.tapAway(taps.play, screens.title, { how: 'click' });
    await askedSince(server, 0);
    const given = await game.page.evaluate(() => window.islesDescriptors);
    assert.ok(given.length > 0);
    assert.deepEqual(given.filter((text) => text.includes('<!-- new -->')), []);

    // The page says so, and a tap plays the new build.
    const said = () => game.page.locator('#cover').innerText();
    await game.poll('the page says that a new version is out', async () => /new version/.test(await said()));
    assert.match(await said(), /A new version of the game is out[^]*Tap to play the new version/);
    await game.page.screenshot({ path: path.join(shots, 'new-version.png') });
    await game.page.mouse.click(480, 270);
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    await game.tapAway(taps.play, screens.title, { how: 'click' });
    await game.waitFor(screens.hall, { timeout: kFirstLoad });
    const now = await game.page.evaluate(() => window.islesDescriptors);
    assert.ok(now.some((text) => text.includes('<!-- new -->')));
  } finally {
    await context.close();
    await server.stop();
    await done();
  }
});

// Return visits, in headless Chromium from the plain static server, which sends no caching headers:
// the page's worker keeps the site in the browser, so that the next visit asks the server for
// nothing that it already has, opens without a network, and takes a new build whole; a store that
// refuses only means fetching again. Requests are counted at the server.
//
// ISLES_SITE names another site; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { writeWorker } from '../write_worker.mjs';
import { root, shotsOf, site } from './built.mjs';
import { Game, soundsLoaded } from './game.mjs';
import { screens } from './screens.mjs';
import {
  askedSince, comment, contextsOfOneBrowser, copyOf, kFirstLoad, keptAddressed, keptNames as keptIn, kNews,
  serveCounted, visit as visitTo,
} from './visits.mjs';

const shots = shotsOf('return');

const visit = (context, served, name) => visitTo(context, served, path.join(shots, name));
const newContext = contextsOfOneBrowser();
const keptNames = (game) => keptIn(game.page);

/// What was asked for since `from`, once whether a new build is out has been asked and then nothing
/// for a while: a busy browser may come to the page's question only after the title.
async function newsSince(served, from) {
  const askedForNews = () => served.asked.slice(from).some((address) => kNews.has(address));
  for (const start = Date.now(); !askedForNews() && Date.now() - start < kFirstLoad;) await sleep(100);
  return askedSince(served, from);
}

/// Closes a visit's page, and waits for what the browser asks as it goes (it may look for a new build
/// once the last page of the site has gone), so that the next visit's count is its own.
async function leave(game, served) {
  await game.page.close();
  await askedSince(served, 0);
}

/// Each load of the page asks whether a new build is out, once, and maybe once more when the browser
/// also looks for itself after the page has come. A reload into a new build is two loads.
function assertOnlyAskedForNews(asked, loads = 1) {
  assert.deepEqual(asked.filter((address) => !kNews.has(address)), [], `asked again: ${asked.join(' ')}`);
  assert.ok(asked.length >= 1 && asked.length <= 2 * loads, `asked ${asked.length} times whether a new build is out`);
}

test('a return visit asks the server for nothing but whether a new build is out, and opens without it', { timeout: 240_000 }, async () => {
  const served = await serveCounted(site);
  const context = await newContext();
  try {
    const first = await visit(context, served, 'first');
    // The page is kept once the sounds are asked for.
    await first.poll('every sound has loaded', () => soundsLoaded(first.page), { timeout: kFirstLoad });
    const fetched = await askedSince(served, 0);
    assert.ok(fetched.includes('/isles/ninety-isles.wasm.gz'), fetched.join(' '));
    const files = fetched.map((file) => (file.endsWith('/') ? `${file}index.html` : file));
    const twice = files.filter((file, i) => files.indexOf(file) !== i);
    assert.deepEqual(twice, [], 'the first visit asked for these twice');
    assert.equal((await keptNames(first)).length, 1);
    // The program and its script are kept unpacked as well, each as the worker answered for it,
    // with its address, which the browser keeps their compiled code with.
    await first.poll('the unpacked program and script are kept with their addresses',
      async () => (await keptAddressed(first.page)).length === 2, { timeout: kFirstLoad });
    assert.deepEqual(first.errors, []);
    await leave(first, served);

    const from = served.asked.length;
    const second = await visit(context, served, 'second');
    const again = await newsSince(served, from);
    assertOnlyAskedForNews(again);
    assert.deepEqual(second.errors, []);
    // The program's script ran from the kept copy, as a file of its own.
    const script = await second.page.evaluate(() =>
      [...document.scripts].some((one) => one.src === new URL('ninety-isles.js', document.baseURI).href));
    assert.ok(script, 'the program\'s script ran as a file of its own');
    assert.deepEqual(await keptAddressed(second.page), ['ninety-isles.js', 'ninety-isles.wasm']);
    await leave(second, served);

    await served.stop();
    const offline = await visit(context, served, 'offline');
    assert.deepEqual(offline.errors.filter((error) => !/worker\.js|build\.txt/.test(error)), []);
  } finally {
    await context.close();
    await served.stop();
  }
});

test('a new build is found while a visit plays, and taken whole at the next, which fetches only what it had not kept', { timeout: 300_000 }, async () => {
  const { copy, done } = await copyOf(site);
  const served = await serveCounted(copy);
  const context = await newContext();
  const isNew = async (game) => (await game.page.locator('meta[name=build]').count()) === 1;
  try {
    const first = await visit(context, served, 'old-build');
    await askedSince(served, 0);
    const [oldBuild] = await keptNames(first);
    await leave(first, served);

    // A new build that changes the page and one descriptor of the title's.
    const page = path.join(copy, 'index.html');
    await writeFile(page, (await readFile(page, 'utf8')).replace('<title>', '<meta name="build" content="new">\n<title>'));
    await comment(copy, 'head/sd/atlas_menu.xml', 'new');
    await writeWorker(path.join(root, 'web/worker.js'), copy);

    // The visit plays on what it kept, and the new build is installed meanwhile.
    const from = served.asked.length;
    const second = await visit(context, served, 'found');
    const fetched = await newsSince(served, from);
    assert.equal(await isNew(second), false);
    assert.deepEqual(
      [...new Set(fetched)].sort(),
      ['/isles/build.txt', '/isles/head/sd/atlas_menu.xml', '/isles/index.html', '/isles/worker.js'],
      `fetched: ${fetched.join(' ')}`,
    );
    assert.deepEqual(second.errors, []);

    // Reloaded, the page takes the new build.
    const since = served.asked.length;
    await second.page.reload();
    await second.waitFor(screens.title, { timeout: kFirstLoad });
    assert.equal(await isNew(second), true);
    // The store before goes behind the title.
    await second.poll('the store before is gone', async () => (await keptNames(second)).length === 1,
      { timeout: kFirstLoad });
    const kept = await keptNames(second);
    assert.notEqual(kept[0], oldBuild);
    const keptMenu = await second.page.evaluate(async (name) => {
      const response = await (await caches.open(name)).match('head/sd/atlas_menu.xml');
      return response?.text();
    }, kept[0]);
    assert.match(keptMenu ?? '', /<!-- new -->/);
    assertOnlyAskedForNews(await newsSince(served, since), 2);
    assert.deepEqual(second.errors, []);
    await leave(second, served);

    const later = served.asked.length;
    const third = await visit(context, served, 'new-build-again');
    assert.equal(await isNew(third), true);
    assertOnlyAskedForNews(await newsSince(served, later));
    await third.page.close();
  } finally {
    await context.close();
    await served.stop();
    await done();
  }
});

/// Ways that a browser keeps nothing: it gives the site no room, or no worker at all.
const kRefusals = [
  {
    name: 'a store with no room',
    context: {},
    prepare: async (page, url) => {
      const session = await page.context().newCDPSession(page);
      await session.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 1 });
    },
  },
  { name: 'no worker', context: { serviceWorkers: 'block' }, prepare: async () => {} },
];

for (const refusal of kRefusals) {
  test(`with ${refusal.name}, each visit plays on files fetched again`, { timeout: 240_000 }, async () => {
    const served = await serveCounted(site);
    const context = await newContext(refusal.context);
    try {
      for (const name of ['first', 'second']) {
        const page = await context.newPage();
        await refusal.prepare(page, served.url);
        const from = served.asked.length;
        const game = new Game(page, { shots: path.join(shots, `${refusal.name}-${name}`) });
        await page.goto(served.url);
        await game.waitFor(screens.title, { timeout: kFirstLoad });
        assert.ok((await askedSince(served, from)).includes('/isles/ninety-isles.wasm.gz'));
        assert.deepEqual(game.errors, []);
        await page.close();
      }
    } finally {
      await context.close();
      await served.stop();
    }
  });
}

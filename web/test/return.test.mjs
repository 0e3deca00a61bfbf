// Return visits, in headless Chromium from the plain static server, which sends no caching headers:
// the page's worker keeps the site in the browser, so that the next visit asks the server for
// nothing that it already has, opens without a network, and takes a new build whole; a store that
// refuses only means fetching again. Requests are counted at the server.
//
// ISLES_SITE names another site; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serve } from '../serve.mjs';
import { writeWorker } from '../write_worker.mjs';
import { launchChromium } from './chromium.mjs';
import { Game } from './game.mjs';
import { screens } from './screens.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ISLES_SITE ?? path.join(root, 'build/web/site');
const shots = path.join(root, 'build/web/test-shots/return');

const kFirstLoad = 60_000;
/// The files of a visit have all come once nothing has been asked for this long.
const kQuiet = 2_000;
/// What a return visit asks for: whether the server holds a new build.
const kWorker = '/isles/worker.js';

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

/// A server of its own for each test, which notes the path of every request that it answers.
async function serveCounted(folder) {
  const served = await serve(folder, { base: '/isles/' });
  served.asked = [];
  served.server.prependListener('request', (request) => {
    served.asked.push(new URL(request.url, 'http://host').pathname);
  });
  served.stop = () => {
    served.server.closeAllConnections();
    return new Promise((resolve) => served.server.close(resolve));
  };
  return served;
}

/// Once nothing has been asked for a while, the paths asked for since `from`.
async function askedSince(served, from) {
  for (let count = -1; count !== served.asked.length; await sleep(kQuiet)) count = served.asked.length;
  return served.asked.slice(from);
}

/// A visit in `context`, to the title. The page before it must be gone: it holds the record.
async function visit(context, served, name) {
  const game = new Game(await context.newPage(), { shots: path.join(shots, name) });
  await game.page.goto(served.url);
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  return game;
}

function newContext(options = {}) {
  return browser.newContext({ viewport: { width: 960, height: 540 }, ...options });
}

/// A return visit asks whether a new build is out, once, and maybe once more when the browser also
/// looks for itself after the page has come.
function assertOnlyAskedForNews(asked) {
  assert.deepEqual(asked.filter((address) => address !== kWorker), [], `asked again: ${asked.join(' ')}`);
  assert.ok(asked.length >= 1 && asked.length <= 2, `asked ${asked.length} times whether a new build is out`);
}

const keptNames = (game) => game.page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('ninety-isles-')));

test('a return visit asks the server for nothing but whether a new build is out, and opens without it', { timeout: 240_000 }, async () => {
  const served = await serveCounted(site);
  const context = await newContext();
  try {
    const first = await visit(context, served, 'first');
    const fetched = await askedSince(served, 0);
    assert.ok(fetched.includes('/isles/ninety-isles.wasm.gz'), fetched.join(' '));
    assert.equal((await keptNames(first)).length, 1);
    assert.deepEqual(first.errors, []);
    await first.page.close();

    const from = served.asked.length;
    const second = await visit(context, served, 'second');
    const again = await askedSince(served, from);
    assertOnlyAskedForNews(again);
    assert.deepEqual(second.errors, []);
    await second.page.close();

    await served.stop();
    const offline = await visit(context, served, 'offline');
    assert.deepEqual(offline.errors.filter((error) => !error.includes('worker.js')), []);
  } finally {
    await context.close();
    await served.stop();
  }
});

test('a new build is picked up whole at the next visit, which fetches only what it had not kept', { timeout: 300_000 }, async () => {
  const work = await mkdtemp(path.join(tmpdir(), 'isles-return-'));
  const copy = path.join(work, 'site');
  await cp(site, copy, { recursive: true });
  const comment = async (file, words) => {
    const descriptor = path.join(copy, file);
    await writeFile(descriptor, `${await readFile(descriptor, 'utf8')}\n<!-- ${words} -->\n`);
  };
  // A file that has changed on the server, as in the middle of an upload, is not the build's:
  // it is not kept.
  await comment('head/sd/atlas_loader.xml', 'half uploaded');
  const served = await serveCounted(copy);
  const context = await newContext();
  try {
    const first = await visit(context, served, 'old-build');
    await askedSince(served, 0);
    const [oldBuild] = await keptNames(first);
    await first.page.close();

    // A new build that changes the page and one descriptor of the title's.
    const page = path.join(copy, 'index.html');
    await writeFile(page, (await readFile(page, 'utf8')).replace('<title>', '<meta name="build" content="new">\n<title>'));
    await comment('head/sd/atlas_menu.xml', 'new');
    await writeWorker(path.join(root, 'web/worker.js'), copy);

    const from = served.asked.length;
    const second = await visit(context, served, 'new-build');
    const fetched = await askedSince(served, from);
    assert.equal(await second.page.getAttribute('meta[name=build]', 'content'), 'new');
    const kept = await keptNames(second);
    assert.equal(kept.length, 1);
    assert.notEqual(kept[0], oldBuild);
    const keptMenu = await second.page.evaluate(async (name) => {
      const response = await (await caches.open(name)).match('head/sd/atlas_menu.xml');
      return response?.text();
    }, kept[0]);
    assert.match(keptMenu ?? '', /<!-- new -->/);
    assert.deepEqual(
      [...new Set(fetched)].sort(),
      ['/isles/head/sd/atlas_loader.xml', '/isles/head/sd/atlas_menu.xml', '/isles/index.html', kWorker],
      `fetched: ${fetched.join(' ')}`,
    );
    assert.deepEqual(second.errors, []);
    await second.page.close();

    const since = served.asked.length;
    const third = await visit(context, served, 'new-build-again');
    assertOnlyAskedForNews(await askedSince(served, since));
    await third.page.close();
  } finally {
    await context.close();
    await served.stop();
    await rm(work, { recursive: true, force: true });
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

// What a first visit to the web edition transfers, in headless Chromium with nothing cached: the
// requests and their bytes up to the title, and then up to the first battle of a realm that has
// just left its tutorial. Prints a table of each, by kind of file.
// Usage: node bench/first_visit.mjs SITE [WIDTH HEIGHT]
// ISLES_LIST names a file for the paths that each part fetched, as JSON.

import { writeFile } from 'node:fs/promises';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { Game, recordNow, storageWith } from '../web/test/game.mjs';
import { screens, taps } from '../web/test/screens.mjs';

/// A battle has begun once no file has come for this long after the departure.
const kQuiet = 3_000;
const kFirstLoad = 120_000;
/// The bar at the top of a battle.
const kBattle = { name: 'battle', probes: [{ at: { x: 520, y: 57 }, colour: [37, 24, 17] }] };

const kinds = [
  ['program', /\.(wasm|js|data)(\.gz)?$/],
  ['page', /(\/|\.html)$/],
  ['pictures', /\.(webp|png)$/],
  ['descriptors', /\.xml$/],
  ['sounds', /\.mp3$/],
];

function kindOf(url) {
  return kinds.find(([, pattern]) => pattern.test(new URL(url).pathname))?.[0] ?? 'other';
}

/// Counts every response: its body as it came over the wire, and its headers.
function countResponses(page) {
  const seen = [];
  page.on('requestfinished', async (request) => {
    const sizes = await request.sizes();
    seen.push({ url: request.url(), bytes: sizes.responseBodySize + sizes.responseHeadersSize });
  });
  return seen;
}

function summary(label, seen) {
  const rows = new Map(kinds.map(([kind]) => [kind, { requests: 0, bytes: 0 }]));
  for (const { url, bytes } of seen) {
    const row = rows.get(kindOf(url)) ?? rows.set(kindOf(url), { requests: 0, bytes: 0 }).get(kindOf(url));
    row.requests += 1;
    row.bytes += bytes;
  }
  const urls = seen.map(({ url }) => url);
  const twice = urls.filter((url, i) => urls.indexOf(url) !== i);
  const total = seen.reduce((sum, { bytes }) => sum + bytes, 0);
  console.log(`\n${label}: ${seen.length} requests, ${(total / 1e6).toFixed(2)} MB` +
    (twice.length ? `; fetched twice: ${twice.join(', ')}` : '; none fetched twice'));
  for (const [kind, { requests, bytes }] of rows) {
    if (requests) console.log(`  ${kind.padEnd(12)} ${String(requests).padStart(4)}  ${(bytes / 1e6).toFixed(2)} MB`);
  }
}

async function quiet(seen) {
  for (let count = -1; count !== seen.length; await sleep(kQuiet)) count = seen.length;
}

const [site, width = 1280, height = 720] = process.argv.slice(2);
if (!site) throw new Error('Usage: node bench/first_visit.mjs SITE [WIDTH HEIGHT]');
const { server, url } = await serve(site, { base: '/isles/' });
const browser = await launchChromium();
try {
  const record = await recordNow(new URL('../web/test/one-win-away.json', import.meta.url));
  const viewport = { width: Number(width), height: Number(height) };
  const context = await browser.newContext({ viewport, storageState: storageWith(url, record) });
  const page = await context.newPage();
  const seen = countResponses(page);
  const game = new Game(page, { shots: '/tmp/first-visit' });
  const start = Date.now();
  await page.goto(url);
  await game.waitFor(screens.title, { timeout: kFirstLoad, every: 50 });
  const toTitle = (Date.now() - start) / 1000;
  await sleep(500);  // Whatever was still on its way.
  const beforeTitle = [...seen];
  summary(`to the title (${toTitle.toFixed(1)} s) at ${width}x${height}`, beforeTitle);

  const how = 'click';
  await game.tapAway(taps.play, screens.title, { how });
  await game.waitFor(screens.hall);
  await game.tapAway(taps.firstRegion, screens.hall, { how });
  await game.waitFor(screens.region);
  await game.click(taps.firstPort);
  await game.waitFor(screens.portChosen);
  await game.tapAway(taps.sail, screens.portChosen, { how });
  await game.waitFor(screens.departure);
  for (let tries = 0; ; ++tries) {
    await game.click(taps.fillDeck);
    await sleep(1_500);  // The crew walks on deck.
    await game.click(taps.fare);
    if ((await game.lookFor(kBattle, 10_000)).shown) break;
    if (tries === 5) throw new Error(`the battle never began${game.errorNote()}`);
  }
  await quiet(seen);
  await game.keep('battle', (await game.look()).png, true);
  summary('to the first battle', [...seen]);
  if (process.env.ISLES_LIST) {
    const paths = (list) => list.map(({ url: fetched }) => new URL(fetched).pathname.replace('/isles/', ''));
    await writeFile(process.env.ISLES_LIST, JSON.stringify({ title: paths(beforeTitle), battle: paths(seen) }));
  }
  if (game.errors.length) console.log(`\nthe page said:\n${game.errors.join('\n')}`);
  await context.close();
} finally {
  await browser.close();
  server.close();
}

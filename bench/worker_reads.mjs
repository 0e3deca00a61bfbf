// What the site's worker spends on a return visit, in headless Chromium, from a plain static server
// under a sub-path: a first visit keeps every file on its way to the first region of a realm that
// has just left its tutorial (web/test/one-win-away.json), then a return visit opens the page to
// the title, and goes from the home into the first region. For each of those two, the bytes that
// the worker hashed against those it answered with, the time that its hashing took, and the time
// that its answers took all told, from the worker's start on each request to its response's end as
// the page's Resource Timing gives them.
//
// Usage: node bench/worker_reads.mjs SITE [--visits N]

import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { Game, recordNow, soundsLoaded, storageWith } from '../web/test/game.mjs';
import { screens, taps } from '../web/test/screens.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const kPatience = 120_000;
const kQuiet = 3_000;

/// Counts, in the worker, the bytes that it hashes and the time that hashing takes.
function countHashing() {
  if (self.islesHashing) return;
  self.islesHashing = { bytes: 0, ms: 0 };
  const digest = crypto.subtle.digest.bind(crypto.subtle);
  crypto.subtle.digest = async (algorithm, data) => {
    const start = performance.now();
    try {
      return await digest(algorithm, data);
    } finally {
      self.islesHashing.bytes += data.byteLength;
      self.islesHashing.ms += performance.now() - start;
    }
  };
}

function options(args) {
  const chosen = { visits: 3 };
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--visits') chosen.visits = Number(args[++i]);
    else if (!chosen.site) chosen.site = args[i];
    else throw new Error(`unknown option ${args[i]}`);
  }
  if (!chosen.site) throw new Error('Usage: node bench/worker_reads.mjs SITE [--visits N]');
  return chosen;
}

const mb = (bytes) => (bytes / 1e6).toFixed(2);

async function main() {
  const { site, visits } = options(process.argv.slice(2));
  const served = await serve(site, { base: '/isles/' });
  let asked = 0;
  served.server.prependListener('request', () => ++asked);
  const browser = await launchChromium();
  const record = await recordNow(path.join(root, 'web/test/one-win-away.json'));
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, storageState: storageWith(served.url, record) });
  const workers = new Set();
  const watch = (worker) => {
    workers.add(worker);
    worker.on('close', () => workers.delete(worker));
    worker.evaluate(countHashing).catch(() => {});
  };
  context.on('serviceworker', watch);
  const quiet = async () => {
    for (let count = -1; count !== asked; await sleep(kQuiet)) count = asked;
  };
  const hashing = async () => {
    let sum = { bytes: 0, ms: 0 };
    for (const worker of workers) {
      const one = await worker.evaluate(() => self.islesHashing ?? { bytes: 0, ms: 0 }).catch(() => ({ bytes: 0, ms: 0 }));
      sum = { bytes: sum.bytes + one.bytes, ms: sum.ms + one.ms };
    }
    return sum;
  };
  const resetHashing = async () => {
    for (const worker of workers) {
      await worker.evaluate(countHashing).catch(() => {});
      await worker.evaluate(() => Object.assign(self.islesHashing, { bytes: 0, ms: 0 })).catch(() => {});
    }
  };
  /// The site's files that the page has been answered with since `from`: their bytes, and the time
  /// that the worker's answers took.
  const answered = (page, from) => page.evaluate((since) => {
    let bytes = 0;
    let ms = 0;
    let count = 0;
    for (const entry of performance.getEntriesByType('resource')) {
      if (entry.startTime < since || !entry.workerStart) continue;
      bytes += entry.decodedBodySize;
      ms += entry.responseEnd - entry.workerStart;
      count += 1;
    }
    return { bytes, ms, count };
  }, from);
  const say = (what, hashed, given) =>
    console.log(`  ${what}: ${given.count} answers, ${mb(given.bytes)} MB, in ${given.ms.toFixed(0)} ms all told; ` +
      `hashed ${mb(hashed.bytes)} MB in ${hashed.ms.toFixed(0)} ms`);

  try {
    // The first visit, on to the first region, keeps what those screens need.
    const first = new Game(await context.newPage(), { shots: '/tmp/worker-reads/first' });
    await first.page.goto(served.url);
    await first.waitFor(screens.title, { timeout: kPatience });
    await first.tapAway(taps.play, screens.title, { how: 'click' });
    await first.waitFor(screens.hall, { timeout: kPatience });
    await first.tapAway(taps.firstRegion, screens.hall, { how: 'click' });
    await first.waitFor(screens.region, { timeout: kPatience });
    await first.poll('every sound has loaded', () => soundsLoaded(first.page), { timeout: kPatience });
    await quiet();
    await first.page.close();

    for (let visit = 1; visit <= visits; ++visit) {
      console.log(`Return visit ${visit}:`);
      await resetHashing();
      const game = new Game(await context.newPage(), { shots: '/tmp/worker-reads/return' });
      await game.page.goto(served.url);
      await game.waitFor(screens.title, { timeout: kPatience });
      await game.tapAway(taps.play, screens.title, { how: 'click' });
      await game.waitFor(screens.hall, { timeout: kPatience });
      await quiet();
      say('page to the home', await hashing(), await answered(game.page, 0));
      await resetHashing();
      const from = await game.page.evaluate(() => performance.now());
      await game.tapAway(taps.firstRegion, screens.hall, { how: 'click' });
      await game.waitFor(screens.region, { timeout: kPatience });
      await quiet();
      say('home to the first region', await hashing(), await answered(game.page, from));
      if (game.errors.length) console.log(`  the page said:\n${game.errors.join('\n')}`);
      await game.page.close();
    }
  } finally {
    await context.close();
    await browser.close();
    served.server.close();
  }
}

main().catch((error) => {
  console.error(`worker_reads.mjs: ${error.stack ?? error.message}`);
  process.exit(1);
});

// How long the line stands idle before the title on a first visit, in headless Chromium behind a
// slow line with a long round trip, as a new player on a poor connection meets it. The line is a
// proxy of its own that delays each way by half the round trip and hands the bytes toward the
// browser at the line's rate, shared by all connections, so that it reaches the site's worker too.
// It notes when it is busy sending toward the browser; idle is every gap in that, from the page's
// first byte to the last byte of what the title shows, and each gap is printed with the requests
// that ended it. The time from there to the title is the page's own, which follows.
//
// Usage: node bench/line_idle.mjs SITE [--line MBITS/MS]... [WIDTH HEIGHT]
// Lines default to 0.4 Mbit/s with 400 ms and 1.6 Mbit/s with 150 ms.

import { loadavg } from 'node:os';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { drawnAt, watchForDrawing } from '../web/test/drawn.mjs';
import { Game } from '../web/test/game.mjs';
import { screens } from '../web/test/screens.mjs';

import { slowLine } from './slow_line.mjs';

/// A gap shorter than this is the proxy's own timer, not the line standing idle.
const kGap = 20;
/// What the title waits for, with the page and the program.
const kTitleFiles = /(\/|worker\.js|ninety-isles\..*|font[12]\..*|atlas_(loader|dark|stuff|vikings|effects|menu)\..*)$/;

function options(args) {
  const chosen = { lines: [], size: [] };
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--line') {
      const [mbits, ms] = args[++i].split('/').map(Number);
      chosen.lines.push({ mbits, latency: ms });
    } else if (!chosen.site) {
      chosen.site = args[i];
    } else {
      chosen.size.push(Number(args[i]));
    }
  }
  if (!chosen.site) throw new Error('Usage: node bench/line_idle.mjs SITE [--line MBITS/MS]... [WIDTH HEIGHT]');
  if (!chosen.lines.length) chosen.lines = [{ mbits: 0.4, latency: 400 }, { mbits: 1.6, latency: 150 }];
  const [width = 1280, height = 720] = chosen.size;
  return { ...chosen, viewport: { width, height } };
}

async function firstVisit(browser, url, served, viewport, speed) {
  const { proxy, busy, url: through } = await slowLine(new URL(url), { latency: speed.latency, bitsPerSecond: speed.mbits * 1e6 });
  const asked = [];
  const note = (request) => asked.push({ at: Date.now(), path: new URL(request.url, 'http://host').pathname });
  served.server.prependListener('request', note);
  const context = await browser.newContext({ viewport });
  await watchForDrawing(context, screens.title);
  const game = new Game(await context.newPage(), { shots: '/tmp/line-idle' });
  const load = loadavg()[0];
  const start = Date.now();
  await game.page.goto(through, { waitUntil: 'commit' });
  await game.waitFor(screens.title, { timeout: 600_000, every: 50 });
  // The frame that first drew the title, on this computer's clock; its last bytes were sent half a
  // round trip before they came.
  const title = (await game.page.evaluate(() => performance.timeOrigin)) + (await drawnAt(game.page)) - speed.latency / 2;
  served.server.removeListener('request', note);
  await context.close();
  proxy.close();

  // The title's bytes are in once the line has sent what was asked for before anything else.
  const ahead = asked.find(({ path }) => !kTitleFiles.test(path))?.at ?? title;
  const before = busy.filter(({ from }) => from < Math.min(title, ahead));
  const lastByte = before.at(-1).to;
  const gaps = [];
  for (let i = 1; i < before.length; ++i) {
    const gap = before[i].from - before[i - 1].to;
    if (gap >= kGap) gaps.push({ at: before[i - 1].to - start, ms: gap, then: asked.filter(({ at }) => at > before[i - 1].to && at <= before[i].from) });
  }
  const idle = gaps.reduce((sum, { ms }) => sum + ms, 0);
  const s = (ms) => (ms / 1000).toFixed(2);
  console.log(`\n${speed.mbits} Mbit/s, ${speed.latency} ms, ${viewport.width}x${viewport.height} (load ${load.toFixed(1)}): ` +
    `title after ${s(title - start)} s, its last byte sent at ${s(lastByte - start)} s; the line idle ${s(idle)} s before that, in ${gaps.length} gaps`);
  for (const { at, ms, then } of gaps) {
    console.log(`  at ${s(at)} s for ${s(ms)} s, then ${then.map(({ path }) => path.split('/').pop() || 'the page').join(', ') || 'more of what was asked'}`);
  }
  if (game.errors.length) console.log(`  the page said:\n${game.errors.join('\n')}`);
}

const chosen = options(process.argv.slice(2));
const served = await serve(chosen.site, { base: '/isles/' });
const browser = await launchChromium();
try {
  for (const speed of chosen.lines) await firstVisit(browser, served.url, served, chosen.viewport, speed);
} finally {
  await browser.close();
  served.server.close();
}
process.exit(0);

// How long the line stands idle before the title on a first visit, in headless Chromium behind a
// slow line with a long round trip, as a new player on a poor connection meets it. The line is a
// proxy of its own that delays each way by half the round trip and hands the bytes toward the
// browser at the line's rate, shared by all connections, so that it reaches the site's worker too.
// It notes when it is busy sending toward the browser; idle is every gap in that, from the page's
// first byte to the last byte of what the title shows, and each gap is printed with the requests
// that ended it. The time from there to the title is the page's own, and the line may stand idle
// meanwhile too, unless the game fetches ahead while the page decodes the title.
//
// With --phone the page is a phone on its side; with --upright SECONDS, a phone held upright for
// that long from the page's first request and then turned, as a player who opens the game in the
// hand does: the line's idle time while upright, and what the player waits for once it is turned.
//
// Usage: node bench/line_idle.mjs SITE [--line MBITS/MS]... [WIDTH HEIGHT | --phone | --upright SECONDS]
// Lines default to 0.4 Mbit/s with 400 ms and 1.6 Mbit/s with 150 ms.

import { loadavg } from 'node:os';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { kTitleScene, watchForDrawing, whenDrawn } from '../web/test/drawn.mjs';
import { Game } from '../web/test/game.mjs';
import { screens } from '../web/test/screens.mjs';

import { slowLine } from './slow_line.mjs';

/// A gap shorter than this is the proxy's own timer, not the line standing idle.
const kGap = 20;
/// What the title waits for, with the page and the program: what the loader and the title show.
const kTitleFiles = /(\/|worker\.js|ninety-isles\..*|font[12]\..*|atlas_(loader|dark|stuff|menu)\..*)$/;
/// A phone on its side, as bench/first_visit.mjs has it.
const kPhone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const kUsage = 'Usage: node bench/line_idle.mjs SITE [--line MBITS/MS]... [WIDTH HEIGHT | --phone | --upright SECONDS]';

function options(args) {
  const chosen = { lines: [], size: [], phone: false, upright: 0 };
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--line') {
      const [mbits, ms] = args[++i].split('/').map(Number);
      chosen.lines.push({ mbits, latency: ms });
    } else if (args[i] === '--phone') {
      chosen.phone = true;
    } else if (args[i] === '--upright') {
      chosen.phone = true;
      chosen.upright = Number(args[++i]);
      if (!(chosen.upright > 0)) throw new Error(kUsage);
    } else if (!chosen.site) {
      chosen.site = args[i];
    } else {
      chosen.size.push(Number(args[i]));
    }
  }
  if (!chosen.site) throw new Error(kUsage);
  if (!chosen.lines.length) chosen.lines = [{ mbits: 0.4, latency: 400 }, { mbits: 1.6, latency: 150 }];
  const [width = 1280, height = 720] = chosen.size;
  return { ...chosen, device: chosen.phone ? kPhone : { viewport: { width, height } } };
}

/// How long of `from` to `to` the line was busy.
const busyWithin = (busy, from, to) =>
  busy.reduce((sum, span) => sum + Math.max(0, Math.min(span.to, to) - Math.max(span.from, from)), 0);

async function firstVisit(browser, url, served, { device, upright }, speed) {
  const { proxy, busy, url: through } = await slowLine(new URL(url), { latency: speed.latency, bitsPerSecond: speed.mbits * 1e6 });
  const asked = [];
  const note = (request) => asked.push({ at: Date.now(), path: new URL(request.url, 'http://host').pathname });
  served.server.prependListener('request', note);
  const onItsSide = device.viewport;
  const held = upright ? { width: onItsSide.height, height: onItsSide.width } : onItsSide;
  const context = await browser.newContext({ ...device, viewport: held });
  await watchForDrawing(context, screens.title, { scene: kTitleScene });
  const game = new Game(await context.newPage(), { shots: '/tmp/line-idle' });
  const load = loadavg()[0];
  const start = Date.now();
  await game.page.goto(through, { waitUntil: 'commit' });
  let turned = null;
  if (upright) {
    await sleep(upright * 1000 - (Date.now() - start));
    await game.page.screenshot({ path: '/tmp/line-idle/upright.png' });
    await game.page.setViewportSize(onItsSide);
    turned = Date.now();
  }
  // The frame that first drew the title, on this computer's clock; its last bytes were sent half a
  // round trip before they came.
  const drawn = await whenDrawn(game.page, { timeout: 600_000, every: 50 });
  const { origin, ends } = await game.page.evaluate(() => ({
    origin: performance.timeOrigin,
    ends: performance.getEntriesByType('resource').map(({ name, responseEnd }) => ({ path: new URL(name).pathname, responseEnd })),
  }));
  const title = origin + drawn - speed.latency / 2;
  if (upright) await game.page.screenshot({ path: '/tmp/line-idle/turned.png' });
  served.server.removeListener('request', note);
  await context.close();
  proxy.close();

  // The title's bytes are in once the last of its files has come, sent half a round trip before.
  const lastByte = Math.max(...ends.filter(({ path }) => kTitleFiles.test(path)).map(({ responseEnd }) => origin + responseEnd - speed.latency / 2));
  const before = busy.filter(({ from }) => from < lastByte);
  const gaps = [];
  for (let i = 1; i < before.length; ++i) {
    const gap = before[i].from - before[i - 1].to;
    if (gap >= kGap) gaps.push({ at: before[i - 1].to - start, ms: gap, then: asked.filter(({ at }) => at > before[i - 1].to && at <= before[i].from) });
  }
  const idle = gaps.reduce((sum, { ms }) => sum + ms, 0);
  const afterIdle = Math.max(0, title - lastByte - busyWithin(busy, lastByte, title));
  // What the line was asked for first after what the title shows, and when.
  const next = asked.find(({ path }) => !kTitleFiles.test(path));
  const s = (ms) => (ms / 1000).toFixed(2);
  const { width, height } = onItsSide;
  const shape = `${width}x${height}${device.deviceScaleFactor ? ` at scale ${device.deviceScaleFactor}` : ''}`;
  console.log(`\n${speed.mbits} Mbit/s, ${speed.latency} ms, ${shape} (load ${load.toFixed(1)}): ` +
    `title after ${s(title - start)} s, its last byte sent at ${s(lastByte - start)} s; the line idle ${s(idle)} s before that, in ${gaps.length} gaps, ` +
    `and ${s(afterIdle)} s of the ${s(title - lastByte)} s from there to the title` +
    (next ? `; then asked first for ${next.path.split('/').pop()}, ${s(next.at - lastByte)} s after that last byte` : ''));
  if (upright) {
    const firstByte = busy[0]?.from ?? turned;
    const busyUpright = busyWithin(busy, firstByte, turned);
    console.log(`  held upright ${s(turned - start)} s: the line busy ${s(busyUpright)} s of the ${s(turned - firstByte)} s from its first byte, ` +
      `idle ${s(turned - firstByte - busyUpright)} s; turned, the title after ${s(title - turned)} s, its last byte ${s(Math.max(0, lastByte - turned))} s after the turn`);
  }
  for (const { at, ms, then } of gaps) {
    console.log(`  at ${s(at)} s for ${s(ms)} s, then ${then.map(({ path }) => path.split('/').pop() || 'the page').join(', ') || 'more of what was asked'}`);
  }
  if (game.errors.length) console.log(`  the page said:\n${game.errors.join('\n')}`);
}

const chosen = options(process.argv.slice(2));
const served = await serve(chosen.site, { base: '/isles/' });
const browser = await launchChromium();
try {
  for (const speed of chosen.lines) await firstVisit(browser, served.url, served, chosen, speed);
} finally {
  await browser.close();
  served.server.close();
}
process.exit(0);

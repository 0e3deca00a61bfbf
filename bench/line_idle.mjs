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
import { connect, createServer } from 'node:net';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { drawnAt, watchForDrawing } from '../web/test/drawn.mjs';
import { Game } from '../web/test/game.mjs';
import { screens } from '../web/test/screens.mjs';

/// A gap shorter than this is the proxy's own timer, not the line standing idle.
const kGap = 20;
/// What the line hands on at a time, as a packet.
const kSegment = 1460;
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

/// Writes each chunk to `socket` at its time, in order.
function delayed(socket) {
  const queue = [];
  let timer = null;
  const drain = () => {
    timer = null;
    while (queue.length && queue[0].at <= Date.now()) socket.write(queue.shift().chunk);
    if (queue.length) timer = setTimeout(drain, queue[0].at - Date.now());
  };
  return {
    send(chunk, at) {
      queue.push({ chunk, at });
      timer ??= setTimeout(drain, Math.max(0, queue[0].at - Date.now()));
    },
    last: () => queue.at(-1)?.at ?? 0,
  };
}

/// The line, with `busy`: each stretch of time in which it sends toward the browser, by the clock.
async function line(target, { mbits, latency }) {
  const bytesPerMs = (mbits * 1e6) / 8 / 1000;
  const busy = [];
  let free = 0;
  const proxy = createServer((client) => {
    const server = connect(target.port, target.hostname);
    const up = delayed(server);
    const down = delayed(client);
    client.on('data', (chunk) => up.send(chunk, Date.now() + latency / 2));
    server.on('data', (chunk) => {
      const from = Math.max(free, Date.now());
      // In segments of a packet's size, each handed on once the line has sent it, as a real line
      // does: the browser reads the head of a page while the rest is still coming.
      for (let at = 0; at < chunk.length; at += kSegment) {
        const segment = chunk.subarray(at, at + kSegment);
        free = Math.max(free, from) + segment.length / bytesPerMs;
        down.send(segment, free + latency / 2);
      }
      const last = busy.at(-1);
      if (last && from - last.to < 1) last.to = free;
      else busy.push({ from, to: free });
    });
    const close = () => setTimeout(() => {
      client.destroy();
      server.destroy();
    }, Math.max(0, Math.max(up.last(), down.last()) - Date.now()) + latency);
    client.on('close', close).on('error', close);
    server.on('close', close).on('error', close);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return { proxy, busy, url: `http://127.0.0.1:${proxy.address().port}${target.pathname}` };
}

async function firstVisit(browser, url, served, viewport, speed) {
  const { proxy, busy, url: through } = await line(new URL(url), speed);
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

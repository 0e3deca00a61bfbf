// What a first visit to the web edition looks like on a slow line, in headless Chromium with
// nothing cached: a screenshot every 100 ms from the page's opening to the title, and how long of
// that the page was wholly black, and the title timed by the frame that first drew it; then the
// frame rate on the title at a few screens.
// Usage: node bench/first_paint.mjs SITE [black|frames]

import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { drawnAt, watchForDrawing } from '../web/test/drawn.mjs';
import { Game, soundsLoaded } from '../web/test/game.mjs';
import { decodePng } from '../web/test/png.mjs';
import { screens } from '../web/test/screens.mjs';

const kLines = [
  { name: '10 Mbit/s, 40 ms', latency: 40, bitsPerSecond: 10e6 },
  { name: '1.6 Mbit/s, 40 ms', latency: 40, bitsPerSecond: 1.6e6 },
];
const kScreens = [
  { name: 'phone 844x390 at density 3', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'window 2400x1080', viewport: { width: 2400, height: 1080 } },
  { name: 'window 1280x720', viewport: { width: 1280, height: 720 } },
];

/// Nothing but black: no words of the page, no picture of the game.
function blank(png) {
  const image = decodePng(png);
  for (let y = 0; y < image.height; y += 3) {
    for (let x = 0; x < image.width; x += 3) {
      const [r, g, b] = image.at(x, y);
      if (r + g + b > 60) return false;
    }
  }
  return true;
}

async function blackTime(browser, url, line) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await watchForDrawing(context, screens.title);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: line.latency,
    downloadThroughput: line.bitsPerSecond / 8,
    uploadThroughput: line.bitsPerSecond / 8,
  });
  const game = new Game(page, { shots: '/tmp/first-paint' });
  const start = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  let black = 0;
  let last = Date.now();
  let firstPaint;
  let spans = [];
  for (;;) {
    const look = await game.look();
    const now = Date.now();
    const dark = blank(look.png);
    if (!dark && firstPaint === undefined) firstPaint = now;
    if (dark && firstPaint !== undefined) {
      black += now - last;
      spans.push(((now - start) / 1000).toFixed(1));
    }
    last = now;
    if (Game.shows(look, screens.title)) break;
    if (now - start > 300_000) throw new Error('no title after 300 s');
    await sleep(100);
  }
  const title = (await drawnAt(page)) / 1000;
  spans = spans.length ? ` (black at ${spans[0]}…${spans.at(-1)} s)` : '';
  console.log(`${line.name}: title at ${title.toFixed(1)} s, black for ${(black / 1000).toFixed(1)} s after the first paint${spans}`);
  await context.close();
}

async function frameRate(browser, url, screen) {
  const { name, ...options } = screen;
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const game = new Game(page, { shots: '/tmp/first-paint' });
  await page.goto(url);
  // The title has come once its sounds have.
  await game.poll('the title has come', () => soundsLoaded(page), { timeout: 180_000 });
  await sleep(2_000);
  const rate = await page.evaluate(
    () =>
      new Promise((done) => {
        let frames = 0;
        const start = performance.now();
        const next = () => {
          frames += 1;
          if (performance.now() - start < 10_000) requestAnimationFrame(next);
          else done(frames / ((performance.now() - start) / 1000));
        };
        requestAnimationFrame(next);
      }),
  );
  const pixels = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
  console.log(`${name}: canvas ${pixels}, ${rate.toFixed(1)} frames a second over 10 s on the title`);
  await context.close();
}

const [site, only] = process.argv.slice(2);
if (!site) throw new Error('Usage: node bench/first_paint.mjs SITE [black|frames]');
const { server, url } = await serve(site, { base: '/isles/' });
const browser = await launchChromium();
try {
  if (only !== 'frames') for (const line of kLines) await blackTime(browser, url, line);
  if (only !== 'black') for (const screen of kScreens) await frameRate(browser, url, screen);
} finally {
  await browser.close();
  server.close();
}
// Connections that the browser keeps alive would hold the bench open.
process.exit(0);

// Records what the web edition plays in headless Chromium, as the page hands it to the speaker: the
// title's music from the moment that it starts, then the hall's after a tap on "play", with the
// click of that tap. Writes bare 32-bit floats, two channels, at the page's rate, which it prints.
// Usage: node bench/sound_heard.mjs SITE OUT.raw [SECONDS]

import { writeFile } from 'node:fs/promises';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { Game } from '../web/test/game.mjs';
import { heard, hearEverything } from '../web/test/hearing.mjs';
import { screens, taps } from '../web/test/screens.mjs';

const [site, out, seconds = '20'] = process.argv.slice(2);
if (!out) throw new Error('Usage: node bench/sound_heard.mjs SITE OUT.raw [SECONDS]');
const { server, url } = await serve(site);
const browser = await launchChromium({ args: ['--autoplay-policy=no-user-gesture-required'] });
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(hearEverything);
  const page = await context.newPage();
  const game = new Game(page, { shots: `${process.env.ISLES_SHOTS ?? '/tmp'}/sound-heard` });
  await page.goto(url);
  await game.waitFor(screens.title, { timeout: 120_000 });
  await page.waitForFunction(() => window.islesHeard.blocks.length > 0, null, { timeout: 60_000 });
  await sleep(Number(seconds) * 1000);
  await game.tapAway(taps.play, screens.title, { how: 'click' });
  await sleep(8_000);
  const { rate } = await page.evaluate(() => window.islesHeard);
  const samples = await heard(page);
  await writeFile(out, new Uint8Array(samples.buffer, samples.byteOffset, samples.byteLength));
  console.log(`${out}: ${rate} Hz; sox -t raw -r ${rate} -e float -b 32 -c 2 ${out} -n stats`);
  if (game.errors.length) throw new Error(game.errorNote());
  await context.close();
} finally {
  await browser.close();
  server.close();
}

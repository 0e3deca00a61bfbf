// The web edition's speed in headless Chromium at 1280×720: the time from opening the page to the
// title, on a first visit, and the frames a second in the heaviest fight. Prints one line each.
// Usage: node bench/web_speed.mjs SITE

import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { drawnAt, watchForDrawing } from '../web/test/drawn.mjs';
import { Game } from '../web/test/game.mjs';
import { screens } from '../web/test/screens.mjs';
import { fight, kViewport, openFight } from './heaviest_fight.mjs';

const kLaunches = 5;
const kSettle = 10_000;
const kMeasured = 20_000;

function shots(name) {
  return { shots: `${process.env.ISLES_SHOTS ?? '/tmp'}/web-speed-${name}`, everyStep: Boolean(process.env.ISLES_SHOTS) };
}

/// Each launch is a first visit, in a context of its own with nothing cached, timed to the frame
/// that first drew the title.
async function timeToTitle(browser, url) {
  const times = [];
  for (let launch = 0; launch < kLaunches; ++launch) {
    const context = await browser.newContext({ viewport: kViewport });
    await watchForDrawing(context, screens.title);
    const game = new Game(await context.newPage(), shots('title'));
    await game.page.goto(url);
    await game.waitFor(screens.title, { timeout: 120_000, every: 20 });
    times.push((await drawnAt(game.page)) / 1000);
    await context.close();
  }
  return times;
}

async function framesASecond(browser, url) {
  const { context, game } = await openFight(browser, url, shots('fight'));
  // The crew sails to the enemy, and the fight begins.
  await sleep(kSettle);

  // The page shows a frame at each of the browser's animation frames that the program keeps up with.
  await game.page.evaluate(() => {
    window.benchFrames = [];
    const count = (time) => {
      window.benchFrames.push(time);
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  const start = Date.now();
  for (let round = 0; Date.now() - start < kMeasured; ++round) {
    for (const skill of fight.skills) await game.click(skill);
    if (round % 10 === 0) await game.keep(`fight-${round}`, (await game.look()).png);
    await sleep(500);
  }
  const times = await game.page.evaluate(() => window.benchFrames);
  await game.keep('measured', (await game.look()).png);
  await context.close();
  if (game.errors.length) throw new Error(game.errorNote());
  const span = (times.at(-1) - times[0]) / 1000;
  const perSecond = new Array(Math.floor(span)).fill(0);  // The last second, cut short, is left out.
  for (const time of times) {
    const second = Math.floor((time - times[0]) / 1000);
    if (second < perSecond.length) ++perSecond[second];
  }
  return { mean: (times.length - 1) / span, slowest: Math.min(...perSecond) };
}

const site = process.argv[2];
if (!site) throw new Error('Usage: node bench/web_speed.mjs SITE');
const { server, url } = await serve(site);
const browser = await launchChromium();
try {
  const times = (await timeToTitle(browser, url)).sort((a, b) => a - b);
  console.log(`opening the page to the title, ${kLaunches} first visits: ` +
    `${times.map((t) => t.toFixed(2)).join(', ')} s`);
  const { mean, slowest } = await framesASecond(browser, url);
  console.log(`the heaviest fight, ${kMeasured / 1000} s: ${mean.toFixed(1)} frames a second, ` +
    `${slowest} in the slowest second`);
} finally {
  await browser.close();
  server.close();
}

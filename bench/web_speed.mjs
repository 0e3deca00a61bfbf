// The web edition's speed in headless Chromium at 1280×720: the time from opening the page to the
// title, on a first visit, and the frames a second in the heaviest fight. Prints one line each.
// Usage: node bench/web_speed.mjs SITE

import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { Game, recordNow, storageWith } from '../web/test/game.mjs';
import { screens, taps } from '../web/test/screens.mjs';

const kViewport = { width: 1280, height: 720 };
const kLaunches = 5;
const kSettle = 10_000;
const kMeasured = 20_000;

/// The heaviest fight as a record can set it: 30 vikings whose skills reload in five seconds and a
/// boat of endless charges, against a riot that fills the enemies' grid on an island of mages,
/// gunners and trolls. The record cannot give the enemies endless health, so the vikings strike
/// for nothing and only the skills wear the enemies down: the first fight lasts about as long as
/// it is measured.
const fight = {
  region: { x: 447, y: 121 },
  port: { x: 564, y: 294 },
  /// Every skill button of the vikings and of the boat.
  skills: [
    ...[226, 306, 386, 466, 546, 626].map((x) => ({ x, y: 430 })),
    ...[80, 150, 220, 290, 360, 430].map((y) => ({ x: 40, y })),
    { x: 815, y: 444 },
    { x: 815, y: 374 },
  ],
  screens: {
    region: { name: 'fourth-region', probes: [
      { at: { x: 300, y: 300 }, colour: [45, 106, 161] },
      { at: { x: 133, y: 400 }, colour: [36, 90, 148] },
    ] },
    portChosen: { name: 'riot-chosen', probes: [
      { at: { x: 300, y: 300 }, colour: [45, 106, 161] },
      { at: { x: 100, y: 133 }, colour: [194, 58, 46] },
    ] },
    battle: { name: 'battle', probes: [{ at: { x: 520, y: 57 }, colour: [37, 24, 17] }] },
  },
};

function shots(name) {
  return { shots: `${process.env.ISLES_SHOTS ?? '/tmp'}/web-speed-${name}`, everyStep: Boolean(process.env.ISLES_SHOTS) };
}

/// Each launch is a first visit, in a context of its own with nothing cached.
async function timeToTitle(browser, url) {
  const times = [];
  for (let launch = 0; launch < kLaunches; ++launch) {
    const context = await browser.newContext({ viewport: kViewport });
    const game = new Game(await context.newPage(), shots('title'));
    const start = Date.now();
    await game.page.goto(url);
    await game.waitFor(screens.title, { timeout: 120_000, every: 20 });
    times.push((Date.now() - start) / 1000);
    await context.close();
  }
  return times;
}

async function framesASecond(browser, url) {
  const record = await recordNow(new URL('heaviest-fight.json', import.meta.url));
  const context = await browser.newContext({ viewport: kViewport, storageState: storageWith(url, record) });
  const game = new Game(await context.newPage(), shots('fight'));
  const how = 'click';
  await game.page.goto(url);
  await game.waitFor(screens.title, { timeout: 120_000 });
  await game.tapAway(taps.play, screens.title, { how });
  await game.waitFor(screens.hall);
  await game.tapAway(fight.region, screens.hall, { how });
  await game.waitFor(fight.screens.region);
  await game.click(fight.port);
  await game.waitFor(fight.screens.portChosen);
  await game.tapAway(taps.sail, fight.screens.portChosen, { how });
  await game.waitFor(screens.departure);
  await game.tapAway([taps.fillDeck, taps.fare], screens.departure, { how });
  await game.waitFor(fight.screens.battle);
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

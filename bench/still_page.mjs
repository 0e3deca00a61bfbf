// What a second of the web edition costs the computer in headless Chromium at 1280×720, on the
// still title, the still world map and in the heaviest fight: the processor time of the page's
// process and of the browser's GPU process, which draws the page's WebGL in software here, from
// Chrome's own account of its processes. Each site given is measured in turn, round after round,
// so that two builds can be set side by side on one machine.
// Usage: node bench/still_page.mjs SITE [SITE...]

import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { fight, hallToFight, openTitle, titleToHall } from './heaviest_fight.mjs';

const kRounds = 3;
const kSettle = 5_000;
const kMeasured = 10_000;

/// The processor seconds of each kind of process so far.
async function processorTimes(cdp) {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const times = {};
  for (const { type, cpuTime } of processInfo) times[type] = (times[type] ?? 0) + cpuTime;
  return times;
}

/// Milliseconds of processor time a second, for the page and the GPU, while `during` runs.
async function measure(cdp, during) {
  const before = await processorTimes(cdp);
  const start = Date.now();
  await during();
  const seconds = (Date.now() - start) / 1000;
  const after = await processorTimes(cdp);
  const perSecond = (type) => (1000 * ((after[type] ?? 0) - (before[type] ?? 0))) / seconds;
  return { page: perSecond('renderer'), gpu: perSecond('GPU') };
}

async function still() {
  await sleep(kMeasured);
}

async function fighting(game) {
  const start = Date.now();
  while (Date.now() - start < kMeasured) {
    for (const skill of fight.skills) await game.click(skill);
    await sleep(500);
  }
}

async function measureSite(browser, cdp, url) {
  const { context, game } = await openTitle(browser, url, { shots: '/tmp/still-page' });
  const figures = {};
  await sleep(kSettle);
  figures['the still title'] = await measure(cdp, still);
  await titleToHall(game);
  await sleep(kSettle);
  figures['the still world map'] = await measure(cdp, still);
  await hallToFight(game);
  await sleep(kSettle);
  figures['the heaviest fight'] = await measure(cdp, () => fighting(game));
  await context.close();
  if (game.errors.length) throw new Error(game.errorNote());
  return figures;
}

const sites = process.argv.slice(2);
if (!sites.length) throw new Error('Usage: node bench/still_page.mjs SITE [SITE...]');
const served = await Promise.all(sites.map((site) => serve(site)));
const browser = await launchChromium();
try {
  const cdp = await browser.newBrowserCDPSession();
  for (let round = 1; round <= kRounds; ++round) {
    for (const [index, { url }] of served.entries()) {
      for (const [screen, { page, gpu }] of Object.entries(await measureSite(browser, cdp, url))) {
        console.log(`round ${round}, ${sites[index]}, ${screen}: ` +
          `page ${page.toFixed(0)} ms, GPU process ${gpu.toFixed(0)} ms of processor time a second`);
      }
    }
  }
} finally {
  await browser.close();
  for (const { server } of served) server.close();
}

// What the sounds cost the page in headless Chromium at 1280×720, on a first visit: the long tasks
// of the page's thread (over 50 ms) from the moment that the title asks for the first sound on,
// while the sounds arrive and decode, and the program's memory once they are all in and again in
// the heaviest fight. Prints one line each. The machine should be otherwise idle: a task that waits
// for a core is long too.
// Usage: node bench/sound_load.mjs SITE [VISITS]

import { readFile, readdir } from 'node:fs/promises';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { Game, recordNow, soundsLoaded, storageWith } from '../web/test/game.mjs';
import { screens, taps } from '../web/test/screens.mjs';

const kViewport = { width: 1280, height: 720 };
/// How long the page is watched once every sound is in, for what follows the last of them.
const kAfter = 5_000;
const kFight = 20_000;
const MB = 1024 * 1024;

/// The way to the heaviest fight of bench/heaviest-fight.json, as bench/web_speed.mjs takes it.
const fight = {
  region: { x: 447, y: 121 },
  port: { x: 564, y: 294 },
  regionShown: { name: 'fourth-region', probes: [{ at: { x: 300, y: 300 }, colour: [45, 106, 161] }, { at: { x: 133, y: 400 }, colour: [36, 90, 148] }] },
  chosen: { name: 'riot-chosen', probes: [{ at: { x: 300, y: 300 }, colour: [45, 106, 161] }, { at: { x: 100, y: 133 }, colour: [194, 58, 46] }] },
  battle: { name: 'battle', probes: [{ at: { x: 520, y: 57 }, colour: [37, 24, 17] }] },
};

/// Every long task of the page from its start, kept where the benchmark can read it.
function watchLongTasks() {
  window.benchLongTasks = [];
  new PerformanceObserver((list) => {
    for (const task of list.getEntries()) window.benchLongTasks.push({ start: task.startTime, ms: task.duration });
  }).observe({ type: 'longtask', buffered: true });
}

/// The memory of the browser's renderers, in MB (proportional set size): each holds one page here.
async function rendererMemory(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  let kB = 0;
  for (const { type, id } of processInfo) {
    if (type !== 'renderer') continue;
    const rollup = await readFile(`/proc/${id}/smaps_rollup`, 'utf8').catch(() => '');
    kB += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
  }
  return kB / 1024;
}

async function memory(browser, page, cdp) {
  const wasm = await page.evaluate(() => window.Module.HEAPU8.buffer.byteLength);
  const { metrics } = await cdp.send('Performance.getMetrics');
  const js = metrics.find(({ name }) => name === 'JSHeapUsedSize').value;
  return { wasm: wasm / MB, js: js / MB, renderer: await rendererMemory(browser) };
}

function said({ wasm, js, renderer }) {
  return `program ${wasm.toFixed(0)} MB, script ${js.toFixed(0)} MB, renderer ${renderer.toFixed(0)} MB`;
}

async function visit(browser, url) {
  const record = await recordNow(new URL('heaviest-fight.json', import.meta.url));
  const context = await browser.newContext({ viewport: kViewport, storageState: storageWith(url, record) });
  await context.addInitScript(watchLongTasks);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const game = new Game(page, { shots: `${process.env.ISLES_SHOTS ?? '/tmp'}/sound-load` });
  await page.goto(url);
  await game.waitFor(screens.title, { timeout: 120_000, every: 20 });
  await game.poll('every sound is in', () => soundsLoaded(page), { timeout: 120_000 });
  const loaded = await page.evaluate(() => performance.now());
  await sleep(kAfter);
  // The sounds are asked for once the title's pictures are in, the title's music first.
  const first = await page.evaluate(() => Math.min(...performance.getEntriesByType('resource')
    .filter(({ name }) => name.endsWith('.mp3')).map(({ startTime }) => startTime)));
  const tasks = await page.evaluate((from) => window.benchLongTasks.filter(({ start }) => start >= from), first);
  const atTitle = await memory(browser, page, cdp);

  const how = 'click';
  await game.tapAway(taps.play, screens.title, { how });
  await game.waitFor(screens.hall);
  await game.tapAway(fight.region, screens.hall, { how });
  await game.waitFor(fight.regionShown);
  await game.click(fight.port);
  await game.waitFor(fight.chosen);
  await game.tapAway(taps.sail, fight.chosen, { how });
  await game.waitFor(screens.departure);
  await game.tapAway([taps.fillDeck, taps.fare], screens.departure, { how });
  await game.waitFor(fight.battle);
  await sleep(kFight);
  const inFight = await memory(browser, page, cdp);
  await context.close();
  if (game.errors.length) throw new Error(game.errorNote());
  return { tasks, sounds: (loaded - first) / 1000, atTitle, inFight };
}

const [site, visits = '3'] = process.argv.slice(2);
if (!site) throw new Error('Usage: node bench/sound_load.mjs SITE [VISITS]');
const sounds = await readdir(`${site}/sounds/music`).catch(() => []);
if (!sounds.length) throw new Error(`${site} holds no music`);
const { server, url } = await serve(site);
const browser = await launchChromium();
try {
  for (let round = 1; round <= Number(visits); ++round) {
    const { tasks, sounds: seconds, atTitle, inFight } = await visit(browser, url);
    const longest = Math.max(0, ...tasks.map(({ ms }) => ms));
    const total = tasks.reduce((sum, { ms }) => sum + ms, 0);
    console.log(`visit ${round}: every sound in ${seconds.toFixed(1)} s after the first was asked for; ` +
      `${tasks.length} long tasks from then on, the longest ${longest.toFixed(0)} ms, ` +
      `${total.toFixed(0)} ms in all (${tasks.map(({ ms }) => ms.toFixed(0)).join(', ')})`);
    console.log(`visit ${round}: at the title with every sound in: ${said(atTitle)}`);
    console.log(`visit ${round}: ${kFight / 1000} s into the heaviest fight: ${said(inFight)}`);
  }
} finally {
  await browser.close();
  server.close();
}

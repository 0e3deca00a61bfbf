// What the pictures cost the page's thread in headless Chromium, on a first visit as a new player
// makes it: every long task (over 50 ms) from the frame that first drew the title, while the
// pictures planned ahead arrive, through the comic and into the hall, each with the picture that
// had come last before it. With --battle, the player has a game under way instead, and goes from the title
// through the hall, the region and the departure into a battle, whose atlases were fetched ahead.
// Prints a line for each visit and the machine's load: a task that waits for a core is long too, so
// the figures mean most on a quiet machine.
// Usage: node bench/picture_tasks.mjs SITE [VISITS] [WIDTH HEIGHT] [--battle]

import { loadavg } from 'node:os';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { drawnAt, watchForDrawing } from '../web/test/drawn.mjs';
import { Game, recordNow, storageWith } from '../web/test/game.mjs';
import { screens, taps } from '../web/test/screens.mjs';

import { toFirstBattle } from './to_battle.mjs';

/// How long the player lingers on each screen, while what is planned ahead comes.
const kLinger = 8_000;

/// A new player's way: the title, the comic and the hall's first lesson.
async function asNewPlayer(game, mark) {
  await game.tapAway(taps.play, screens.title, { how: 'click' });
  await game.waitFor(screens.comic, { timeout: 60_000 });
  await mark('comic');
  await sleep(kLinger);
  await game.tapAway(taps.anywhere, screens.comic, { how: 'click' });
  await game.waitFor(screens.firstLesson, { timeout: 60_000 });
  await mark('hall');
  await sleep(kLinger);
}

/// Every long task of the page from its start, kept where the benchmark can read it.
function watchLongTasks() {
  window.benchLongTasks = [];
  new PerformanceObserver((list) => {
    for (const task of list.getEntries()) window.benchLongTasks.push({ start: task.startTime, ms: task.duration });
  }).observe({ type: 'longtask', buffered: true });
}

async function visit(browser, url, viewport, battle) {
  const underWay = battle && (await recordNow(new URL('../web/test/one-win-away.json', import.meta.url)));
  const context = await browser.newContext({ viewport, ...(underWay && { storageState: storageWith(url, underWay) }) });
  await context.addInitScript(watchLongTasks);
  await watchForDrawing(context, screens.title);
  const page = await context.newPage();
  const game = new Game(page, { shots: `${process.env.ISLES_SHOTS ?? '/tmp'}/picture-tasks` });
  await page.goto(url);
  await game.waitFor(screens.title, { timeout: 120_000, every: 20 });
  const title = await drawnAt(page);
  const screensSeen = [{ name: 'title', at: title }];
  const mark = async (name) => screensSeen.push({ name, at: await page.evaluate(() => performance.now()) });
  await sleep(kLinger);
  if (battle) {
    // The battle's atlases are fetched ahead on the hall and the departure.
    await toFirstBattle(game, async (name) => {
      await mark(name);
      if (name !== 'region' && name !== 'fare') await sleep(kLinger);
    });
  } else {
    await asNewPlayer(game, mark);
  }
  const { tasks, pictures } = await page.evaluate(() => ({
    tasks: window.benchLongTasks,
    pictures: performance.getEntriesByType('resource').filter(({ name }) => name.endsWith('.webp'))
      .map(({ name, responseEnd }) => ({ name: name.split('/').pop(), at: responseEnd })),
  }));
  await context.close();
  if (game.errors.length) throw new Error(game.errorNote());
  const after = tasks.filter(({ start }) => start >= title);
  return after.map((task) => {
    const before = pictures.filter(({ at }) => at <= task.start).sort((a, b) => b.at - a.at)[0];
    const screen = screensSeen.filter(({ at }) => at <= task.start).at(-1).name;
    return { ...task, screen, at: task.start - title, picture: before && { ...before, ago: task.start - before.at } };
  });
}

const args = process.argv.slice(2);
const battle = args.includes('--battle');
const [site, visits = '3', width = '1280', height = '720'] = args.filter((arg) => arg !== '--battle');
if (!site) throw new Error('Usage: node bench/picture_tasks.mjs SITE [VISITS] [WIDTH HEIGHT] [--battle]');
const viewport = { width: Number(width), height: Number(height) };
const { server, url } = await serve(site);
const browser = await launchChromium();
try {
  for (let round = 1; round <= Number(visits); ++round) {
    const load = loadavg()[0];
    const tasks = await visit(browser, url, viewport, battle);
    const longest = Math.max(0, ...tasks.map(({ ms }) => ms));
    const near = tasks.filter(({ picture }) => picture && picture.ago <= 700).length;
    console.log(`visit ${round}${battle ? ' into a battle' : ''} at ${width}x${height} (load ${load.toFixed(1)} before, ${loadavg()[0].toFixed(1)} after): ` +
      `${tasks.length} long tasks after the title, the longest ${longest.toFixed(0)} ms, ${near} within 0.7 s of a picture's arrival`);
    for (const { at, ms, picture, screen } of tasks) {
      const since = picture ? `, ${(picture.ago / 1000).toFixed(2)} s after ${picture.name}` : '';
      const where = screen === 'fare' ? 'after the fare was tapped' : `on the ${screen}`;
      console.log(`  at ${(at / 1000).toFixed(2)} s, ${where}: ${ms.toFixed(0)} ms${since}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}

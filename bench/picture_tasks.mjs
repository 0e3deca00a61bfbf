// What the pictures cost the page's thread in headless Chromium, on a first visit as a new player
// makes it: every long task (over 50 ms) from the moment that the title is seen, while the pictures
// planned ahead arrive, through the comic and into the hall, each with the picture that had come
// last before it. Prints a line for each visit and the machine's load: a task that waits for a
// core is long too, so the figures mean most on a quiet machine.
// Usage: node bench/picture_tasks.mjs SITE [VISITS] [WIDTH HEIGHT]

import { loadavg } from 'node:os';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { Game } from '../web/test/game.mjs';
import { screens, taps } from '../web/test/screens.mjs';

/// How long the player lingers on each screen, while what is planned ahead comes.
const kLinger = 8_000;

/// Every long task of the page from its start, kept where the benchmark can read it.
function watchLongTasks() {
  window.benchLongTasks = [];
  new PerformanceObserver((list) => {
    for (const task of list.getEntries()) window.benchLongTasks.push({ start: task.startTime, ms: task.duration });
  }).observe({ type: 'longtask', buffered: true });
}

async function visit(browser, url, viewport) {
  const context = await browser.newContext({ viewport });
  await context.addInitScript(watchLongTasks);
  const page = await context.newPage();
  const game = new Game(page, { shots: `${process.env.ISLES_SHOTS ?? '/tmp'}/picture-tasks` });
  await page.goto(url);
  await game.waitFor(screens.title, { timeout: 120_000, every: 20 });
  const title = await page.evaluate(() => performance.now());
  await sleep(kLinger);
  await game.tapAway(taps.play, screens.title, { how: 'click' });
  await game.waitFor(screens.comic, { timeout: 60_000 });
  await sleep(kLinger);
  await game.tapAway(taps.anywhere, screens.comic, { how: 'click' });
  await game.waitFor(screens.firstLesson, { timeout: 60_000 });
  await sleep(kLinger);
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
    return { ...task, at: task.start - title, picture: before && { ...before, ago: task.start - before.at } };
  });
}

const [site, visits = '3', width = '1280', height = '720'] = process.argv.slice(2);
if (!site) throw new Error('Usage: node bench/picture_tasks.mjs SITE [VISITS] [WIDTH HEIGHT]');
const viewport = { width: Number(width), height: Number(height) };
const { server, url } = await serve(site);
const browser = await launchChromium();
try {
  for (let round = 1; round <= Number(visits); ++round) {
    const load = loadavg()[0];
    const tasks = await visit(browser, url, viewport);
    const longest = Math.max(0, ...tasks.map(({ ms }) => ms));
    const near = tasks.filter(({ picture }) => picture && picture.ago <= 700).length;
    console.log(`visit ${round} at ${width}x${height} (load ${load.toFixed(1)} before, ${loadavg()[0].toFixed(1)} after): ` +
      `${tasks.length} long tasks after the title, the longest ${longest.toFixed(0)} ms, ${near} within 0.7 s of a picture's arrival`);
    for (const { at, ms, picture } of tasks) {
      const since = picture ? `, ${(picture.ago / 1000).toFixed(2)} s after ${picture.name}` : '';
      console.log(`  at ${(at / 1000).toFixed(2)} s: ${ms.toFixed(0)} ms${since}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}

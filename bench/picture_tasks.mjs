// What the pictures cost the page's thread in headless Chromium, on a first visit as a new player
// makes it: every long task (over 50 ms) from the frame that first drew the title, while the
// pictures planned ahead arrive, through the comic and into the hall, each with the picture that
// had come last before it. With --battle, the player has a game under way instead, and goes from the title
// through the hall, the region and the departure into a battle, whose atlases were fetched ahead.
// Prints a line for each visit and the machine's load: a task that waits for a core is long too, so
// the figures mean most on a quiet machine. Each long task is said with the frame that it fell in:
// the scripts that ran in it, the longest first, and the browser's rendering after them. With
// --profile, the page's thread is sampled too, and each task is said with the functions that it
// spent its time in, and so are the longest stretches in which the page's thread was never idle,
// which show what comes near 50 ms too (a program built with its functions' names says more).
// With --battle --trace, Chromium traces the page's thread from the tap on the fare, and the three
// longest frames of the next two seconds are said with the time that the browser spent in them
// compiling the program's functions at their first call.
// Usage: node bench/picture_tasks.mjs SITE [VISITS] [WIDTH HEIGHT] [--battle] [--profile] [--trace]

import { loadavg } from 'node:os';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { drawnAt, watchForDrawing } from '../web/test/drawn.mjs';
import { Game, recordNow, storageWith } from '../web/test/game.mjs';
import { screens, taps } from '../web/test/screens.mjs';

import { shortName, startProfile, stopProfile } from './profile.mjs';
import { toFirstBattle } from './to_battle.mjs';

/// How long the player lingers on each screen, while what is planned ahead comes.
const kLinger = 8_000;
/// How many of the longest stretches of the page's thread a profile says.
const kBusiest = 6;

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

/// Every long task of the page from its start, and every long frame with the scripts that ran in
/// it, kept where the benchmark can read it.
function watchLongTasks() {
  window.benchLongTasks = [];
  window.benchLongFrames = [];
  new PerformanceObserver((list) => {
    for (const task of list.getEntries()) window.benchLongTasks.push({ start: task.startTime, ms: task.duration });
  }).observe({ type: 'longtask', buffered: true });
  new PerformanceObserver((list) => {
    for (const frame of list.getEntries()) {
      window.benchLongFrames.push({
        start: frame.startTime,
        ms: frame.duration,
        // After the page's animation frame callbacks, which run in the rendering step too.
        rendering: frame.styleAndLayoutStart ? frame.startTime + frame.duration - frame.styleAndLayoutStart : 0,
        scripts: frame.scripts.map((script) => ({
          what: [script.invoker, script.sourceFunctionName].filter(Boolean).join(' '),
          ms: script.duration,
        })),
      });
    }
  }).observe({ type: 'long-animation-frame', buffered: true });
}

/// The frame that holds `task`, in words: the scripts that ran in it, the longest first, and how
/// long the browser then took to render it.
function frameOf(task, frames) {
  const frame = frames.find(({ start, ms }) => start <= task.start + 1 && task.start + task.ms <= start + ms + 1);
  if (!frame) return '';
  const scripts = frame.scripts.filter(({ ms }) => ms >= 1).sort((a, b) => b.ms - a.ms)
    .map(({ what, ms }) => `${what} ${ms.toFixed(0)} ms`);
  return `; a frame of ${frame.ms.toFixed(0)} ms: ${[...scripts, `rendering ${frame.rendering.toFixed(0)} ms`].join(', ')}`;
}

/// The samples of `profile` (whose clock is `offset` ms ahead of the page's) on the page's clock,
/// each with the function that it fell in and how long it stands for.
function samplesOf({ profile, offset }) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const samples = [];
  let at = profile.startTime / 1000 - offset;
  for (let i = 0; i < profile.samples.length; ++i) {
    const next = at + (profile.timeDeltas[i + 1] ?? 0) / 1000;
    const { functionName, url } = nodes.get(profile.samples[i]).callFrame;
    samples.push({ at, ms: next - at, name: shortName(functionName) || (url ? url.split('/').pop() : '(program)') });
    at = next;
  }
  return samples;
}

/// The functions that `samples` from `from` to `to` fell in, the most first.
function spentIn(samples, from, to) {
  const self = new Map();
  for (const { at, ms, name } of samples) if (at >= from && at < to) self.set(name, (self.get(name) ?? 0) + ms);
  const most = [...self].sort((a, b) => b[1] - a[1]).slice(0, 8);
  return most.map(([name, ms]) => `${name} ${ms.toFixed(0)} ms`).join(', ');
}

/// The longest stretches from `from` in which the page's thread was never idle, the longest first,
/// each with its start and length: near enough its longest tasks, and those just under 50 ms.
function busiest(samples, from, count) {
  const stretches = [];
  let open = null;
  for (const { at, ms, name } of samples) {
    if (at < from) continue;
    if (name === '(idle)') {
      if (open) stretches.push(open);
      open = null;
    } else if (open) {
      open.ms = at + ms - open.start;
    } else {
      open = { start: at, ms };
    }
  }
  if (open) stretches.push(open);
  return stretches.sort((a, b) => b.ms - a.ms).slice(0, count);
}

/// What Chromium's trace says of the page's compiling, and of its frames.
const kTraced = ['devtools.timeline', 'v8.wasm', 'disabled-by-default-v8.wasm.detailed'];
/// How long after the fare's tap its frames are looked for, in µs.
const kFareFrames = 2_000_000;

/// The three longest frames of the page's thread in `trace` within kFareFrames of its first, in
/// order, each with when it began (ms after the first), how long it took, and how much of that was
/// the browser compiling the program's functions, and how many.
function fareFrames(trace) {
  const events = trace.traceEvents;
  const ofFrames = events.filter(({ name }) => name === 'FireAnimationFrame');
  if (!ofFrames.length) return [];
  const { pid, tid } = ofFrames[0];
  const page = events.filter((event) => event.pid === pid && event.tid === tid && event.dur);
  const frames = page.filter(({ name }) => name === 'FireAnimationFrame');
  const first = frames[0].ts;
  return frames.filter(({ ts }) => ts - first < kFareFrames).sort((a, b) => b.dur - a.dur).slice(0, 3)
    .sort((a, b) => a.ts - b.ts).map((frame) => {
      const compiles = page.filter(({ name, ts, dur }) => name === 'wasm.CompileLazy' &&
        ts >= frame.ts && ts + dur <= frame.ts + frame.dur);
      const compiling = compiles.reduce((sum, { dur }) => sum + dur, 0);
      return { at: (frame.ts - first) / 1000, ms: frame.dur / 1000, compiling: compiling / 1000, functions: compiles.length };
    });
}

async function visit(browser, url, viewport, { battle, profiling, tracing }) {
  const underWay = battle && (await recordNow(new URL('../web/test/one-win-away.json', import.meta.url)));
  const context = await browser.newContext({ viewport, ...(underWay && { storageState: storageWith(url, underWay) }) });
  await context.addInitScript(watchLongTasks);
  await watchForDrawing(context, screens.title);
  const page = await context.newPage();
  const game = new Game(page, { shots: `${process.env.ISLES_SHOTS ?? '/tmp'}/picture-tasks` });
  const sampling = await startProfile(page, profiling);
  await page.goto(url);
  await game.waitFor(screens.title, { timeout: 120_000, every: 20 });
  const title = await drawnAt(page);
  const screensSeen = [{ name: 'title', at: title }];
  const mark = async (name) => screensSeen.push({ name, at: await page.evaluate(() => performance.now()) });
  await sleep(kLinger);
  let traced = null;
  let traceOpen = false;
  if (battle) {
    // The battle's atlases are fetched ahead on the hall and the departure.
    await toFirstBattle(game, async (name) => {
      await mark(name);
      if (tracing && name === 'fare') {
        // Each try at the fare is traced anew.
        if (traceOpen) await browser.stopTracing();
        await browser.startTracing(page, { categories: kTraced });
        traceOpen = true;
      }
      if (tracing && name === 'battle') {
        await sleep(kFareFrames / 1000);
        traced = JSON.parse(await browser.stopTracing());
        traceOpen = false;
      }
      if (name !== 'region' && name !== 'fare') await sleep(kLinger);
    });
  } else {
    await asNewPlayer(game, mark);
  }
  const profile = await stopProfile(sampling);
  const samples = profile.profile && samplesOf(profile);
  const { tasks, frames, pictures } = await page.evaluate(() => ({
    tasks: window.benchLongTasks,
    frames: window.benchLongFrames,
    pictures: performance.getEntriesByType('resource').filter(({ name }) => name.endsWith('.webp'))
      .map(({ name, responseEnd }) => ({ name: name.split('/').pop(), at: responseEnd })),
  }));
  await context.close();
  if (game.errors.length) throw new Error(game.errorNote());
  // Where each stretch of time fell: on which screen, and how long after which picture.
  const placed = ({ start, ms }, what) => {
    const before = pictures.filter(({ at }) => at <= start).sort((a, b) => b.at - a.at)[0];
    const screen = screensSeen.filter(({ at }) => at <= start).at(-1).name;
    const spent = samples ? `\n      spent in ${spentIn(samples, start, start + ms)}` : '';
    return { ms, screen, at: start - title, picture: before && { ...before, ago: start - before.at }, what: what + spent };
  };
  return {
    tasks: tasks.filter(({ start }) => start >= title).map((task) => placed(task, frameOf(task, frames))),
    busiest: samples ? busiest(samples, title, kBusiest).map((stretch) => placed(stretch, '')) : [],
    fare: traced ? fareFrames(traced) : [],
  };
}

/// How each stretch of the page's thread is said: when, where, how long, and what it was.
function say({ at, ms, picture, screen, what }) {
  const since = picture ? `, ${(picture.ago / 1000).toFixed(2)} s after ${picture.name}` : '';
  const where = screen === 'fare' ? 'after the fare was tapped' : `on the ${screen}`;
  console.log(`  at ${(at / 1000).toFixed(2)} s, ${where}: ${ms.toFixed(0)} ms${since}${what}`);
}

const args = process.argv.slice(2);
const battle = args.includes('--battle');
const profiling = args.includes('--profile');
const tracing = battle && args.includes('--trace');
const [site, visits = '3', width = '1280', height = '720'] = args.filter((arg) => !arg.startsWith('--'));
if (!site) throw new Error('Usage: node bench/picture_tasks.mjs SITE [VISITS] [WIDTH HEIGHT] [--battle] [--profile]');
const viewport = { width: Number(width), height: Number(height) };
const { server, url } = await serve(site);
const browser = await launchChromium();
try {
  for (let round = 1; round <= Number(visits); ++round) {
    const load = loadavg()[0];
    const { tasks, busiest: stretches, fare } = await visit(browser, url, viewport, { battle, profiling, tracing });
    const longest = Math.max(0, ...tasks.map(({ ms }) => ms));
    const near = tasks.filter(({ picture }) => picture && picture.ago <= 700).length;
    console.log(`visit ${round}${battle ? ' into a battle' : ''} at ${width}x${height} (load ${load.toFixed(1)} before, ${loadavg()[0].toFixed(1)} after): ` +
      `${tasks.length} long tasks after the title, the longest ${longest.toFixed(0)} ms, ${near} within 0.7 s of a picture's arrival`);
    tasks.forEach(say);
    if (stretches.length) console.log(`  the ${stretches.length} longest stretches of the page's thread never idle, as sampled:`);
    stretches.forEach(say);
    if (fare.length) {
      const frames = fare.map(({ at, ms, compiling, functions }) =>
        `${ms.toFixed(1)} ms at ${at.toFixed(0)} ms (${compiling.toFixed(1)} ms compiling ${functions} functions)`);
      console.log(`  the longest frames from the fare's tap on, traced: ${frames.join(', ')}`);
    }
  }
} finally {
  await browser.close();
  server.close();
}

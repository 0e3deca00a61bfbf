// Where the page's own start goes: a first and a return visit of the site on this computer's line,
// traced in headless Chromium from the page's request to the title. For each thread of the browser
// that worked meanwhile, its busy time, and the events that took longest (each event with all that
// it called); and where the browser kept compiled code of a script or of the program for the next
// visit, or took what it had kept. The title is timed by the frame that first drew it, on the
// page's own clock (web/test/drawn.mjs), and then seen on the screen by a look.
//
// Each visit says too where its start went, on the page's clock: the program's runtime ready, its
// `main`, its first frames, the loader shown and the title drawn. With --profile, the page's thread
// is sampled every half millisecond in each return visit, and the program's functions that `main`
// and the frames up to the title spent their time in are given, each with all that it called: a
// program linked with its functions' names (`--profiling-funcs`) says them. With --under NAME, only
// the samples in that function are counted, and every function among them, the page's too.
//
// With --frames, each frame from the program's first to the title is said: how long the program
// took in it, what it sent to the GPU and how long the page's thread spent sending it, how long the
// title's probe then waited to read pixels back (which waits for the GPU to have done all that it
// was given), how long until the next frame began, and, when traced, how busy the GPU's process
// was meanwhile.
//
// The title's probe reads pixels back only once the program says that the title is up, as reading
// back after every frame would make each frame wait for the GPU, which the page alone never does;
// `--probe every` reads after every frame. For the same reason the screen is looked at only once
// the probe has seen the title: each look is a screenshot, which reads the page's pixels back too.
//
// With --against OTHER_SITE (as often as there are sites), each site is visited in a context of its
// own, the sites' visits in turns, and the medians of their return visits are said at the end.
//
// Usage: node bench/page_start.mjs SITE [--returns N] [--top N] [--trace FILE] [--profile]
//        [--under NAME] [--no-trace] [--frames] [--js-flags FLAGS] [--probe every]
//        [--against OTHER_SITE]
// With --trace, the last visit's trace is written there, for Chromium's own viewer. --no-trace
// leaves the browser untraced, which tracing slows. --js-flags gives the browser's script engine
// flags of its own, such as `--wasm-caching-timeout-ms=0`, with which it keeps the program's
// compiled code as soon as it has optimised some, where it would wait for a pause in optimising.

import { writeFile } from 'node:fs/promises';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { kTitleScene, watchForDrawing, whenDrawn } from '../web/test/drawn.mjs';
import { Game } from '../web/test/game.mjs';
import { screens } from '../web/test/screens.mjs';

import { shortName, startProfile, stopProfile } from './profile.mjs';

const kCategories = [
  'devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'v8.execute', 'v8.wasm',
  'disabled-by-default-v8.wasm.detailed', 'blink', 'loading', 'ServiceWorker', 'toplevel',
];
/// How often the screen is looked at for the title, in ms.
const kLookEvery = 30;

function options(args) {
  const chosen = { returns: 2, top: 14, against: [] };
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--returns') chosen.returns = Number(args[++i]);
    else if (args[i] === '--top') chosen.top = Number(args[++i]);
    else if (args[i] === '--trace') chosen.trace = args[++i];
    else if (args[i] === '--profile') chosen.profile = true;
    else if (args[i] === '--under') chosen.under = args[++i];
    else if (args[i] === '--no-trace') chosen.untraced = true;
    else if (args[i] === '--frames') chosen.frames = true;
    else if (args[i] === '--js-flags') chosen.jsFlags = args[++i];
    else if (args[i] === '--probe') chosen.probe = args[++i];
    else if (args[i] === '--against') chosen.against.push(args[++i]);
    else if (!chosen.site) chosen.site = args[i];
  }
  if (!chosen.site) {
    throw new Error('Usage: node bench/page_start.mjs SITE [--returns N] [--top N] [--trace FILE] [--profile] [--under NAME] ' +
      '[--no-trace] [--frames] [--js-flags FLAGS] [--probe every] [--against OTHER_SITE]');
  }
  return chosen;
}

/// The complete events of a trace by thread, with the threads' names, from `start` (µs) on.
function byThread(trace, start) {
  const names = new Map();
  const threads = new Map();
  const open = new Map();
  const add = (key, event) => (threads.get(key) ?? threads.set(key, []).get(key)).push(event);
  for (const event of trace.traceEvents) {
    const key = `${event.pid}:${event.tid}`;
    if (event.ph === 'M' && event.name === 'thread_name') names.set(key, event.args.name);
    if (event.ts < start) continue;
    const data = event.args?.data;
    if (event.ph === 'X' && event.dur > 0) add(key, { name: event.name, ts: event.ts, dur: event.dur, url: data?.url, data });
    // What the browser keeps compiled, and finds kept: instants, of no length.
    if (/^[Iin]$/.test(event.ph) && kKeeping.test(event.name)) add(key, { name: event.name, ts: event.ts, dur: 0, url: event.args?.url });
    if (event.ph === 'B') (open.get(key) ?? open.set(key, []).get(key)).push(event);
    if (event.ph === 'E') {
      const begun = open.get(key)?.pop();
      if (begun) add(key, { name: begun.name, ts: begun.ts, dur: event.ts - begun.ts });
    }
  }
  return [...threads].map(([key, events]) => ({ name: names.get(key) ?? key, events }));
}

/// The events that say whether the browser kept compiled code of a script or of the program for the
/// next visit, or used what it had kept.
const kKeeping = /^(v8\.wasm\.(compiledModule|cachedModule|moduleCacheHit|moduleCacheInvalid)|v8\.produceCache)$/;

/// The time that a thread's outermost events cover.
function busy(events) {
  let total = 0;
  let end = -Infinity;
  for (const { ts, dur } of [...events].sort((a, b) => a.ts - b.ts)) {
    if (ts >= end) {
      total += dur;
      end = ts + dur;
    } else if (ts + dur > end) {
      total += ts + dur - end;
      end = ts + dur;
    }
  }
  return total;
}

// The task runners' wrappers, which say nothing of the work inside them.
const kWrappers = /^(ThreadControllerImpl::RunTask|RunTask|ThreadPool_RunTask|TaskGraphRunner::RunTask|SequenceManager)/;

function summary(trace, start, top) {
  const ms = (us) => (us / 1000).toFixed(1);
  const lines = [];
  const threads = byThread(trace, start).map((thread) => ({ ...thread, busy: busy(thread.events) }));
  for (const thread of threads.sort((a, b) => b.busy - a.busy).filter(({ busy: time }) => time >= 5000)) {
    lines.push(`  ${thread.name}: busy ${ms(thread.busy)} ms`);
    const totals = new Map();
    for (const { name, dur } of thread.events) {
      if (kWrappers.test(name)) continue;
      const row = totals.get(name) ?? totals.set(name, { dur: 0, count: 0 }).get(name);
      row.dur += dur;
      row.count += 1;
    }
    for (const [name, { dur, count }] of [...totals].sort((a, b) => b[1].dur - a[1].dur).slice(0, top)) {
      lines.push(`    ${ms(dur).padStart(8)} ms ${String(count).padStart(5)}×  ${name}`);
    }
  }
  return lines.join('\n');
}

/// Runs in the page before any of its scripts: notes on the page's clock when the program's runtime
/// is ready, when its `main` runs, each of the first frames of the page and when the game's loader
/// is first shown, by wrapping the calls of the page's `Module` as the page and the program's script
/// set them.
function watchTheStart() {
  const seen = { frames: [], pictures: [] };
  window.benchStart = seen;
  const wrapped = (own, name) => function (...args) {
    const from = performance.now();
    try {
      return own.apply(this, args);
    } finally {
      if (name === 'main') seen.main ??= { from, to: performance.now() };
      else seen[name] ??= from;
    }
  };
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      if (value === module) return;
      module = value;
      for (const [call, name] of [['onRuntimeInitialized', 'runtime'], ['drawing', 'loader']]) {
        if (typeof value[call] === 'function') value[call] = wrapped(value[call], name);
      }
      // Each picture's way into the program: when it asked for its decoding with the file's bytes
      // in, and when the decoded picture was handed to it (and when it asked for the file, below).
      const pictureOf = (path) => {
        const name = path.split('/').pop().replace(/\.webp$/, '');
        return seen.pictures.find((one) => one.name === name) ?? seen.pictures[seen.pictures.push({ name }) - 1];
      };
      const decoders = value.islesPictureDecoders;
      if (decoders && typeof decoders.take === 'function') {
        const take = decoders.take.bind(decoders);
        decoders.take = (path, bytes) => {
          const picture = pictureOf(path);
          picture.decoding ??= performance.now();
          const taken = take(path, bytes);
          taken?.then?.(() => { picture.handed ??= performance.now(); }, () => {});
          return taken;
        };
      }
      let callMain;
      Object.defineProperty(value, 'callMain', {
        configurable: true,
        get: () => callMain,
        set: (own) => {
          callMain = wrapped(own, 'main');
        },
      });
    },
  });
  // What each frame sends to the GPU, and how long the page's thread spends in the calls that
  // send it; and how long the look of the title's probe (drawn.mjs) waits after the frame, as it
  // reads pixels back and so waits for the GPU to have done all that it was given.
  let sent = { calls: 0, bytes: 0, ms: 0 };
  let readBack = 0;
  const timed = (prototype, name, bytesOf, onEnd) => {
    const own = prototype[name];
    prototype[name] = function (...args) {
      const from = performance.now();
      try {
        return own.apply(this, args);
      } finally {
        onEnd(performance.now() - from, bytesOf(args));
      }
    };
  };
  const send = (ms, bytes) => {
    sent.calls += 1;
    sent.bytes += bytes;
    sent.ms += ms;
  };
  if (typeof WebGLRenderingContext !== 'undefined') {
    const gl = WebGLRenderingContext.prototype;
    // texImage2D(target, level, format, width, height, border, format, type, pixels) makes room;
    // texSubImage2D(target, level, x, y, width, height, format, type, pixels) sends rows.
    timed(gl, 'texImage2D', (args) => (args.length === 9 && args[8] ? args[3] * args[4] * 4 : 0), send);
    timed(gl, 'texSubImage2D', (args) => (args.length === 9 ? args[4] * args[5] * 4 : 0), send);
    timed(gl, 'readPixels', () => 0, (ms) => { readBack += ms; });
  }
  // When the page's picture workers hand back each picture that they decoded.
  seen.decoded = [];
  const OwnWorker = window.Worker;
  if (OwnWorker) {
    window.Worker = class extends OwnWorker {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', ({ data }) => {
          if (data?.width) seen.decoded.push({ at: performance.now(), size: `${data.width}×${data.height}` });
        });
      }
    };
  }
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => frame((time) => {
    const from = performance.now();
    const before = seen.frames.at(-1);
    if (before) before.readBack = readBack;
    readBack = 0;
    sent = { calls: 0, bytes: 0, ms: 0 };
    try {
      callback(time);
    } finally {
      if (seen.main && seen.frames.length < 60) seen.frames.push({ from, ms: performance.now() - from, sent });
    }
  });
}

/// The program's functions that the samples of `profile` from `from` to `to` ms on the page's clock
/// fell in, each with all that it called, the most first: each function once a sample, however
/// often it is on the sample's stack. The clocks are put together by `main`, which starts at `from`:
/// the first sample in the page's call of it is taken to be then.
function spentWithin(profile, from, to, top, under) {
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const parents = new Map();
  for (const node of profile.nodes) for (const child of node.children ?? []) parents.set(child, node.id);
  const stackOf = (id) => {
    const stack = [];
    for (let at = id; at !== undefined; at = parents.get(at)) stack.push(nodes.get(at).callFrame);
    return stack;
  };
  let offset = null;
  for (let i = 0, at = profile.startTime / 1000; i < profile.samples.length && offset === null; ++i) {
    at += (profile.timeDeltas[i] ?? 0) / 1000;
    if (stackOf(profile.samples[i]).some(({ functionName }) => functionName === 'callMain')) offset = at - from;
  }
  if (offset === null) return '  (no sample fell in main)';
  const inclusive = new Map();
  const own = new Map();
  let at = profile.startTime / 1000 - offset + (profile.timeDeltas[0] ?? 0) / 1000;
  let sampled = 0;
  for (let i = 0; i < profile.samples.length; ++i) {
    const next = at + (profile.timeDeltas[i + 1] ?? 0) / 1000;
    if (at >= from && at < to) {
      const ms = next - at;
      const stack = stackOf(profile.samples[i]);
      const named = stack.map(({ functionName }) => shortName(functionName) || '(anonymous)');
      if (!under || named.includes(under)) {
        const names = new Set();
        own.set(named[0], (own.get(named[0]) ?? 0) + ms);
        stack.forEach(({ functionName, url }, depth) => {
          if (under || /\.wasm|wasm-function/.test(url) || /^(invoke_|\$)/.test(functionName)) names.add(named[depth]);
        });
        for (const name of names) inclusive.set(name, (inclusive.get(name) ?? 0) + ms);
        sampled += ms;
      }
    }
    at = next;
  }
  const list = (map) => [...map].sort((a, b) => b[1] - a[1]).slice(0, top)
    .map(([name, ms]) => `    ${ms.toFixed(1).padStart(7)} ms  ${name}`).join('\n');
  const whose = under ? `under ${under}, the functions` : 'the program\'s functions';
  return `  sampled ${sampled.toFixed(0)} ms; ${whose} with all that they called:\n${list(inclusive)}\n` +
    `  where the samples fell, each in one function alone:\n${list(own)}`;
}

/// A visit to the title in a new page of `context`, traced unless `untraced`, and sampled if
/// `profiling`. Gives the time to the title, from the page's request and on the page's own clock, by
/// the frame that drew it and by the look that saw it, the page's requests, where its start went,
/// the trace and the profile.
async function tracedVisit(browser, context, url, { untraced, profiling, frames }) {
  const page = await context.newPage();
  const game = new Game(page, { shots: '/tmp/page-start' });
  if (!untraced) await browser.startTracing(page, { categories: frames ? [...kCategories, 'gpu', 'viz'] : kCategories });
  const sampling = await startProfile(page, profiling);
  await page.goto(url, { waitUntil: 'commit' });
  const titleAt = await whenDrawn(page, { timeout: 120_000 });
  await game.waitFor(screens.title, { timeout: 120_000, every: kLookEvery });
  const seen = Date.now();
  const { origin, requests, start } = await page.evaluate(() => ({
    origin: performance.timeOrigin,
    requests: performance.getEntriesByType('resource').map(({ name, startTime, responseEnd }) => ({ name, startTime, responseEnd })),
    start: (() => {
      const watched = window.benchStart;
      // When the program asked for each picture's file, as the page marks each of the program's
      // requests on its timeline (web/page/requests.js), in the order that the pictures came.
      const pictures = watched?.pictures ?? [];
      for (const { detail, startTime } of performance.getEntriesByName('ninety-isles: program asked', 'mark')) {
        if (!detail.path.endsWith('.webp')) continue;
        const name = detail.path.split('/').pop().replace(/\.webp$/, '');
        const picture = pictures.find((one) => one.name === name) ?? pictures[pictures.push({ name }) - 1];
        picture.asked ??= startTime;
      }
      const first = ({ asked, decoding }) => Math.min(asked ?? Infinity, decoding ?? Infinity);
      pictures.sort((one, other) => first(one) - first(other));
      return watched;
    })(),
  }));
  const { profile } = await stopProfile(sampling);
  const trace = untraced ? null : JSON.parse(await browser.stopTracing());
  if (game.errors.length) console.log(`  the page said:\n${game.errors.join('\n')}`);
  return { page, title: titleAt / 1000, looked: (seen - origin) / 1000, titleAt, requests, trace, start, profile };
}

/// Where the start went, on the page's clock: the runtime, `main`, the first frames, the loader.
function startSaid({ start, titleAt }) {
  if (!start?.main) return '  (the program\'s main was not seen)';
  const ms = (at) => `${at.toFixed(0)} ms`;
  const { runtime, main, frames, loader } = start;
  const before = frames.filter(({ from }) => from < titleAt);
  const longest = [...before].sort((a, b) => b.ms - a.ms).slice(0, 4).map(({ from, ms: length }) =>
    `${length.toFixed(0)} ms at ${from.toFixed(0)}`);
  return [
    `  the runtime ready at ${ms(runtime)}; main ran ${ms(main.from)} → ${ms(main.to)} (${ms(main.to - main.from)})`,
    `  the first frame at ${before.length ? ms(before[0].from) : '-'}, the loader shown at ${loader ? ms(loader) : '-'}, ` +
      `the title drawn at ${ms(titleAt)}`,
    `  ${before.length} frames to the title, ${before.reduce((sum, { ms: length }) => sum + length, 0).toFixed(0)} ms of them ` +
      `in the program; the longest: ${longest.join(', ')}`,
  ].join('\n');
}

/// The time that a thread's outermost events cover within [from, to), in µs.
function busyWithin(events, from, to) {
  return busy(events.flatMap(({ ts, dur }) => {
    const begin = Math.max(ts, from);
    const end = Math.min(ts + dur, to);
    return end > begin ? [{ ts: begin, dur: end - begin }] : [];
  }));
}

/// Each frame from the program's first to the title: when it began after the first, how long the
/// program took in it and how much of that went to sending pictures to the GPU (calls, bytes), how
/// long the title's probe then waited to read pixels back, and, when traced, how busy the GPU's
/// process was until the next frame began (its main thread, and SwiftShader's own threads).
function framesSaid({ start, titleAt, trace }, navigation) {
  const frames = start.frames.filter(({ from }) => from <= titleAt);
  if (!frames.length) return '  (no frame before the title)';
  const threads = trace ? byThread(trace, navigation) : [];
  const gpuMain = threads.filter(({ name }) => name === 'CrGpuMain').flatMap(({ events }) => events);
  const drawing = threads.filter(({ name }) => /swiftshader|^VizCompositor/i.test(name));
  const first = frames[0].from;
  const lines = ['  frame   at  program  sent: calls    MB     ms  read back  to next' +
    (trace ? '  GPU main  viz and SwiftShader' : '')];
  frames.forEach((frame, i) => {
    const next = start.frames[start.frames.indexOf(frame) + 1];
    const end = next ? next.from : frame.from + frame.ms;
    let row = `  ${String(i + 1).padStart(5)} ${(frame.from - first).toFixed(0).padStart(4)} ${frame.ms.toFixed(1).padStart(8)}` +
      ` ${String(frame.sent.calls).padStart(11)} ${(frame.sent.bytes / 1e6).toFixed(1).padStart(5)} ${frame.sent.ms.toFixed(1).padStart(6)}` +
      ` ${(frame.readBack ?? 0).toFixed(1).padStart(10)} ${(end - frame.from).toFixed(1).padStart(8)}`;
    if (trace) {
      const from = navigation + frame.from * 1000;
      const to = navigation + end * 1000;
      const others = drawing.map(({ events }) => busyWithin(events, from, to)).reduce((a, b) => a + b, 0);
      row += ` ${(busyWithin(gpuMain, from, to) / 1000).toFixed(1).padStart(9)} ${(others / 1000).toFixed(1).padStart(10)}`;
    }
    lines.push(row);
  });
  const decoded = (start.decoded ?? []).map(({ at, size }) => `${size} at ${(at - first).toFixed(0)}`);
  if (decoded.length) lines.push(`  pictures decoded, from the first frame: ${decoded.join(', ')}`);
  const at = (time) => (time === undefined ? '-' : (time - first).toFixed(0));
  const ways = (start.pictures ?? []).map(({ name, asked, decoding, handed }) =>
    `${name} ${at(asked)}/${at(decoding)}/${at(handed)}`);
  if (ways.length) lines.push(`  each picture's file asked for, its decoding asked for, handed over, from the first frame: ${ways.join(', ')}`);
  return lines.join('\n');
}

/// The page's start in order, in ms from its time origin: its requests, the scripts that it ran, the
/// program's compiling and start, the pictures decoded, and the title.
function milestones({ requests, trace, titleAt }, start) {
  const rows = [];
  for (const { name, startTime, responseEnd } of requests) {
    const file = new URL(name).pathname.split('/').slice(2).join('/');
    if (/\.(gz|js|wasm)$/.test(file) || /atlas_(loader|menu)|font1/.test(file)) rows.push([startTime, responseEnd, `fetch ${file}`]);
  }
  const interesting = /^(EvaluateScript|wasm\.|v8\.wasm\.|Decode Image$|v8\.compile$)/;
  const seen = new Map();
  const kb = (bytes) => `${Math.round(bytes / 1024)} KB`;
  for (const { events } of byThread(trace, start)) {
    for (const { name: what, ts, dur, url, data } of events) {
      const file = (url ?? '').split('/').pop();
      // The program's script compiled, by its file: with what it took of the code that the browser
      // kept, or what it kept for the next visit.
      if (/^ninety-isles/.test(file) && /^(v8\.compile|v8\.produceCache|EvaluateScript)$/.test(what)) {
        const kept = data?.consumedCacheSize ? `, took ${kb(data.consumedCacheSize)} of kept code` +
          (data.cacheRejected ? ', rejected' : '') : data?.producedCacheSize ? `, kept ${kb(data.producedCacheSize)}` : '';
        rows.push([(ts - start) / 1000, (ts + dur - start) / 1000, `${what} ${file} (${(dur / 1000).toFixed(0)} ms${kept})`]);
        continue;
      }
      if (kKeeping.test(what)) {
        rows.push([(ts - start) / 1000, (ts - start) / 1000, `${what} ${file}`]);
        continue;
      }
      if (!interesting.test(what) || dur < 2000) continue;
      // A script by its file; one written into the page, or made from a blob, by the page's or its own.
      const name = what === 'EvaluateScript' ? `${what} ${(url ?? '').split('/').pop().slice(0, 40) || 'inline'}` : what;
      const row = seen.get(name) ?? seen.set(name, { from: Infinity, to: 0, dur: 0, count: 0, longest: 0 }).get(name);
      row.from = Math.min(row.from, (ts - start) / 1000);
      row.to = Math.max(row.to, (ts + dur - start) / 1000);
      row.dur += dur / 1000;
      row.count += 1;
      row.longest = Math.max(row.longest, dur / 1000);
    }
  }
  for (const [name, { from, to, dur, count, longest }] of seen) {
    rows.push([from, to, `${name} (${count}×, ${dur.toFixed(0)} ms in all${count > 1 ? `, the longest ${longest.toFixed(0)}` : ''})`]);
  }
  rows.push([titleAt, titleAt, 'the title drawn']);
  return rows.sort((a, b) => a[0] - b[0])
    .map(([from, to, what]) => `  ${from.toFixed(0).padStart(6)} → ${to.toFixed(0).padStart(6)} ms  ${what}`).join('\n');
}

/// The trace's first event of the page's own navigation, as the browser asks for it.
function navigationStart(trace) {
  const starts = trace.traceEvents.filter(({ name }) => name === 'navigationStart');
  const from = starts.length ? starts : trace.traceEvents.filter(({ ts }) => ts > 0);
  return from.reduce((first, { ts }) => Math.min(first, ts), Infinity);
}

/// The middle of `values`, or '-' for none.
function median(values) {
  if (!values.length) return '-';
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const chosen = options(process.argv.slice(2));
const sites = [chosen.site, ...chosen.against];
const browser = await launchChromium({ args: chosen.jsFlags ? [`--js-flags=${chosen.jsFlags}`] : [] });
const served = [];
try {
  // Each site in a context of its own, their visits in turns, so that a machine whose load drifts
  // weighs on each alike.
  const runs = [];
  for (const site of sites) {
    const { server, url } = await serve(site, { base: '/isles/' });
    served.push(server);
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    await watchForDrawing(context, screens.title, chosen.probe === 'every' ? {} : { scene: kTitleScene });
    await context.addInitScript(watchTheStart);
    runs.push({ site, url, context, titles: [], frames: [] });
  }
  let last;
  for (let visit = 0; visit <= chosen.returns; ++visit) {
    for (const run of runs) {
      const seen = await tracedVisit(browser, run.context, run.url,
        { untraced: chosen.untraced, profiling: chosen.profile && visit > 0, frames: chosen.frames });
      const whose = runs.length > 1 ? ` of ${run.site}` : '';
      console.log(`\n${visit === 0 ? 'First visit' : `Return visit ${visit}`}${whose}: page to title ${seen.title.toFixed(2)} s, ` +
        `by the frame that drew it (seen by a look ${seen.looked.toFixed(2)} s after the page)`);
      console.log(startSaid(seen));
      if (visit > 0) {
        run.titles.push(seen.titleAt);
        const first = seen.start?.frames?.[0]?.from;
        if (first !== undefined) run.frames.push(seen.titleAt - first);
      }
      if (chosen.frames && seen.start?.frames) {
        console.log(framesSaid(seen, seen.trace ? navigationStart(seen.trace) : 0));
      }
      if (seen.trace) {
        const start = navigationStart(seen.trace);
        console.log(milestones(seen, start));
        console.log(summary(seen.trace, start, chosen.top));
        last = seen.trace;
      }
      if (seen.profile && seen.start?.main) {
        console.log(`  from main to the title:\n${spentWithin(seen.profile, seen.start.main.from, seen.titleAt, chosen.top, chosen.under)}`);
      }
      // Everything is kept, and the browser has kept what it compiled, before the page goes.
      await sleep(visit === 0 ? 15_000 : 5_000);
      await seen.page.close();
    }
  }
  if (runs.length > 1 || chosen.returns > 1) {
    console.log('\nReturn visits, medians:');
    for (const { site, titles, frames } of runs) {
      const ms = (value) => (typeof value === 'number' ? `${value.toFixed(0)} ms` : value);
      console.log(`  ${site}: page to title ${ms(median(titles))}, the first frame to the title ${ms(median(frames))} (${titles.length} visits)`);
    }
  }
  if (chosen.trace && last) await writeFile(chosen.trace, JSON.stringify(last));
} finally {
  await browser.close();
  for (const server of served) server.close();
}
process.exit(0);

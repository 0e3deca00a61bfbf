// The web edition's visits in headless Chromium, from a plain static server under a sub-path,
// counted at the server: each first visit on a throttled line (page to title, the bytes by kind
// before the title, and how long the screen stays black between the page's bar and the game's
// loader), then on this computer's line a first visit to the title and on to the first battle of a
// realm that has just left its tutorial, and return visits in the same browser.
//
// On each line a new player also goes on through the comic to the home, each step timed from its
// tap to the frame that shows the next screen, after lingering as long as that screen's pictures
// take on the line; then follows the pointing hand through the tutorial's first battle to its end
// and home, each tap timed by how long what it opened waited for its pictures, and says how many of
// that battle's blocks of sound could be heard. A player with a game under way goes from the title
// to a battle.
//
// Page to title is timed by the frame that first drew the title, on the page's own clock
// (web/test/drawn.mjs), its pixels read only once the program says that the title is up, as
// bench/page_start.mjs reads them: read after every frame, they would make each frame before the
// title wait for the GPU. A return visit is not watched by the browser's frames meanwhile, as a
// first visit is for its black frames: each frame of a screencast is read back from the GPU too,
// and made return visits 0.1 to 0.2 s longer. Each step after the title is timed by the browser's
// frames as it sends them.
//
// Each line is walked behind two hosts: one that answers ranges, and one that gives the whole file
// for any request, as Python's `http.server` does.
//
// Usage: node bench/first_visit.mjs SITE [WIDTH HEIGHT | --phone] [--returns N] [--lines 10,1.6,0.4]
//        [--hosts ranges,whole] [--no-battle]
// ISLES_LIST names a file for the paths that the local first visit fetched, as JSON.

import { stat, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../web/serve.mjs';
import { launchChromium } from '../web/test/chromium.mjs';
import { drawnAt, kTitleScene, watchForDrawing, whenDrawn } from '../web/test/drawn.mjs';
import { Game, recordNow, soundsLoaded, storageWith } from '../web/test/game.mjs';
import { decodePng } from '../web/test/png.mjs';
import { centred, leaving, screens, taps } from '../web/test/screens.mjs';

import { cameBy, slowLine } from './slow_line.mjs';
import { kBattle, toFirstBattle } from './to_battle.mjs';

/// A load has settled once no file has been asked for this long, and none is still on its way.
const kQuiet = 3_000;
const kFirstLoad = 300_000;
/// The throttled lines, by their speed in Mbit/s toward the browser, with their latency.
const kLines = { 10: { latency: 40 }, 1.6: { latency: 150 }, 0.4: { latency: 300 } };
/// The hosts: one that answers ranges, and one that ignores them.
const kHosts = { ranges: { ranges: true }, whole: { ranges: false } };
/// A phone on its side.
const kPhone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const kinds = [
  ['program', /\.(wasm|js|data)(\.gz)?$/],
  ['page', /(\/|\.html)$/],
  ['pictures', /\.(webp|png)$/],
  ['descriptors', /\.xml$/],
  ['sounds', /\.(mp3|ogg|m4a|opus)$/],
];

function kindOf(path) {
  if (path.endsWith('/worker.js') || path.endsWith('/build.json')) return 'page';
  return kinds.find(([, pattern]) => pattern.test(path))?.[0] ?? 'other';
}

function options(args) {
  const chosen = { size: [], returns: 5, lines: Object.keys(kLines), hosts: Object.keys(kHosts), battle: true };
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--returns') chosen.returns = Number(args[++i]);
    else if (args[i] === '--lines') chosen.lines = args[++i].split(',').filter(Boolean);
    else if (args[i] === '--hosts') chosen.hosts = args[++i].split(',').filter(Boolean);
    else if (args[i] === '--phone') chosen.phone = true;
    else if (args[i] === '--no-battle') chosen.battle = false;
    else if (!chosen.site) chosen.site = args[i];
    else chosen.size.push(Number(args[i]));
  }
  if (!chosen.site) throw new Error('Usage: node bench/first_visit.mjs SITE [WIDTH HEIGHT | --phone] [--returns N] [--lines 10,1.6,0.4] [--hosts ranges,whole]');
  for (const rate of chosen.lines) if (!kLines[rate]) throw new Error(`no line of ${rate} Mbit/s`);
  for (const host of chosen.hosts) if (!kHosts[host]) throw new Error(`no host ${host}: ranges or whole`);
  const [width = 1280, height = 720] = chosen.size;
  const device = chosen.phone ? kPhone : { viewport: { width, height } };
  return { ...chosen, device, viewport: device.viewport, pixelsHigh: device.viewport.height * (device.deviceScaleFactor ?? 1) };
}

/// The slow line that the visit is walked on, if any.
let line = null;

/// Every request that the server answers, with the bytes of its body and when it came. Behind the
/// slow line, also which of its connection's bytes the answer is, from its head to its end, and
/// what the connection brings over the line, to tell when each of its bytes reached the browser.
function countAtServer(server) {
  const log = [];
  server.prependListener('request', (request, response) => {
    const entry = { path: new URL(request.url, 'http://host').pathname, range: request.headers.range, at: Date.now(), bytes: 0, sent: false };
    entry.arrivals = line?.arrivalsOf(request.socket.remotePort);
    entry.from = request.socket.bytesWritten;
    response.on('finish', () => (entry.to = request.socket.bytesWritten));
    log.push(entry);
    // What a request that the browser broke off cost, as far as the server had sent it.
    const before = request.socket.bytesWritten;
    response.on('close', () => {
      entry.sent = true;
      if (!response.writableFinished) entry.cut = request.socket.bytesWritten - before;
    });
    // The server gives a file's length as it writes the head.
    const writeHead = response.writeHead;
    response.writeHead = function (status, headers, ...rest) {
      entry.status = status;
      if (request.method === 'GET') entry.bytes = Number(headers?.['Content-Length']) || 0;
      return writeHead.call(this, status, headers, ...rest);
    };
  });
  return log;
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

/// The server's log of the host that is being walked, and where in it the visit that is being
/// walked began.
let serverLog = [];
let visitFrom = 0;
const visitLog = () => serverLog.slice(visitFrom);

/// How many bytes of the answer to `entry` had reached the browser by `at`, over the slow line.
function broughtBy(entry, at) {
  if (!entry.arrivals) return 0;
  const came = cameBy(entry.arrivals, at) - entry.from;
  return Math.max(0, Math.min(came, (entry.to ?? Infinity) - entry.from));
}

/// When the last byte of the answer to `entry` reached the browser over the slow line, by the
/// clock; null if it has not.
function lastByteAt(entry) {
  if (!entry.arrivals || entry.to === undefined) return null;
  const last = entry.arrivals.find(([, brought]) => brought >= entry.to);
  return last ? last[0] : null;
}

/// Whether the answer to `entry` was broken off before all of it had come: the server saw it, or,
/// as it may have written all of it into the connection by then, the line did.
function brokenOff(entry) {
  if (entry.cut !== undefined) return true;
  return Boolean(entry.arrivals?.cut) && cameBy(entry.arrivals, Infinity) < (entry.to ?? Infinity);
}

/// What came over the line from `from` until `to`, by the clock, of answers that were not broken
/// off, whose bytes were of use: whole files and pieces.
function cameOverTheLine(from, to) {
  return visitLog().filter((entry) => !brokenOff(entry))
    .reduce((sum, entry) => sum + broughtBy(entry, to) - broughtBy(entry, from), 0);
}

/// What the server was asked for from `from` until `to`, by the clock, and the last few asked
/// before: for a step that took longer than its bytes allow.
function askedDuring(from, to) {
  const name = (entry) =>
    `${entry.path.replace(/.*\//, '')}${entry.range ? ` ${entry.range.replace('bytes=', '')}` : ''} at ${((entry.at - from) / 1000).toFixed(1)} s` +
    (brokenOff(entry) ? ', broken off' : '');
  // What was asked before and still came over the line after `from`, or was still to come.
  const comingStill = (entry) => {
    if (!entry.arrivals) return false;
    const last = lastByteAt(entry);
    return last === null ? broughtBy(entry, Infinity) > broughtBy(entry, from) || !entry.sent : last > from;
  };
  const earlier = visitLog().filter(({ at }) => at < from);
  const before = [...new Set([...earlier.slice(-4), ...earlier.filter(comingStill)])].sort((a, b) => a.at - b.at);
  return [...before, ...visitLog().filter(({ at }) => at >= from && at <= to)].map(name).join('; ');
}

/// What came of an answer that was broken off: over a slow line, what reached the browser before
/// the cut; else what the server had sent.
const cameOfCut = (entry) => (entry.arrivals ? broughtBy(entry, Infinity) : entry.cut ?? 0);

/// The requests by kind, each answer counted at what came of it: a whole one at its length, one
/// broken off at what came before the cut.
function byKind(entries) {
  const rows = new Map(kinds.map(([kind]) => [kind, { requests: 0, bytes: 0 }]));
  const came = (entry) => (brokenOff(entry) ? cameOfCut(entry) : entry.bytes);
  for (const entry of entries) {
    const kind = kindOf(entry.path);
    const row = rows.get(kind) ?? rows.set(kind, { requests: 0, bytes: 0 }).get(kind);
    row.requests += 1;
    row.bytes += came(entry);
  }
  const total = entries.reduce((sum, entry) => sum + came(entry), 0);
  // A file that comes in pieces is asked for once for each.
  const paths = entries.map(({ path, range }) => (range ? `${path} (${range})` : path));
  const twice = [...new Set(paths.filter((path, i) => paths.indexOf(path) !== i))];
  const files = new Set(entries.map(({ path }) => path)).size;
  const lines = [`${entries.length} requests for ${files} files, ${mb(total)}` + (twice.length ? `; asked twice: ${twice.join(', ')}` : '; none asked twice')];
  // A file that came whole and also, in part or whole, by other answers: its bytes came twice.
  const overs = [];
  for (const path of new Set(entries.map((entry) => entry.path))) {
    const answers = entries.filter((entry) => entry.path === path && entry.status >= 200 && entry.status < 300);
    const whole = answers.find((entry) => entry.status === 200 && !brokenOff(entry));
    const extra = answers.reduce((sum, entry) => sum + came(entry), 0) - (whole?.bytes ?? Infinity);
    if (extra > 0) overs.push(`${path.replace(/.*\//, '')} +${mb(extra)} (${answers.length} answers)`);
  }
  if (overs.length) lines.push(`  came twice   ${overs.join(', ')}`);
  for (const [kind, { requests, bytes }] of rows) {
    if (requests) lines.push(`  ${kind.padEnd(12)} ${String(requests).padStart(4)}  ${mb(bytes)}`);
  }
  const cut = entries.filter(brokenOff);
  if (cut.length) {
    const cost = cut.reduce((sum, entry) => sum + cameOfCut(entry), 0);
    // Each with how much of it had come: what a rule that lets one that has mostly come finish
    // would have saved.
    const share = (entry) => (entry.bytes ? ` ${Math.round((100 * cameOfCut(entry)) / entry.bytes)}%` : '');
    lines.push(`  broken off   ${String(cut.length).padStart(4)}  ${mb(cost)} came before: ${cut.map((entry) => entry.path.replace(/.*\//, '') + share(entry)).join(', ')}`);
  }
  return lines.join('\n');
}

/// Whether the frame is of one colour, black or not, looking at every fourth pixel of each row and
/// column: the empty tab before the page, and the black of a page that shows nothing.
function flat(image) {
  const first = image.at(0, 0);
  for (let y = 0; y < image.height; y += 4) {
    for (let x = 0; x < image.width; x += 4) {
      if (image.at(x, y).some((channel, i) => Math.abs(channel - first[i]) > 12)) return null;
    }
  }
  return Math.max(...first) <= 12 ? 'black' : 'other';
}

const centredScreen = (screen, stage) => ({ ...screen, probes: screen.probes.map((probe) => ({ ...probe, at: centred(probe.at, stage) })) });

/// Whether the frame shows `screen`, as the test's looks see it, on a frame of any scale.
async function frameShows(game, image, screen) {
  const stage = await game.stage();
  const ratio = image.width / game.page.viewportSize().width;
  return centredScreen(screen, stage).probes.every(({ at, colour }) => {
    const { x, y } = stage.toPage({ x: at.x < 0 ? stage.width + at.x : at.x, y: at.y });
    const pixel = image.at(Math.round(x * ratio), Math.round(y * ratio));
    return pixel.every((channel, i) => Math.abs(channel - colour[i]) <= 40);
  });
}

/// Watches every frame that the page shows, as the browser sends them, from `start` (when the page
/// is asked for, or a tap) until one shows `screen`. Gives the time to it, to the first frame that
/// shows anything (the page's bar), and how long black frames stayed on the screen after that.
async function watchUntil(game, screen, start, act) {
  const session = await game.page.context().newCDPSession(game.page);
  const frames = [];
  let shown;
  const titled = new Promise((resolve) => (shown = resolve));
  let done = false;
  session.on('Page.screencastFrame', async ({ data, sessionId, metadata }) => {
    if (done) return;
    session.send('Page.screencastFrameAck', { sessionId }).catch(() => {});
    const image = decodePng(Buffer.from(data, 'base64'));
    const colour = flat(image);
    const frame = { at: metadata.timestamp * 1000 - start, black: colour === 'black', painted: colour === null };
    frames.push(frame);
    if (frame.painted && (await frameShows(game, image, screen).catch(() => false))) shown(frame.at);
  });
  await session.send('Page.startScreencast', { format: 'png', maxWidth: 640, maxHeight: 640 });
  await act();
  const title = await Promise.race([titled, sleep(kFirstLoad).then(() => null)]);
  done = true;
  await session.send('Page.stopScreencast').catch(() => {});
  await session.detach().catch(() => {});
  if (title === null) throw new Error(`${screen.name} never came${game.errorNote()}`);
  frames.sort((a, b) => a.at - b.at);
  const seen = frames.filter((frame) => frame.at <= title);
  const painted = seen.findIndex((frame) => frame.painted);
  let black = 0;
  let longest = 0;
  for (let i = Math.max(painted, 0); painted >= 0 && i < seen.length - 1; ++i) {
    if (!seen[i].black) continue;
    const lasted = seen[i + 1].at - seen[i].at;
    black += lasted;
    longest = Math.max(longest, lasted);
  }
  const s = (ms) => ms / 1000;
  return { title: s(title), firstPaint: painted >= 0 ? s(seen[painted].at) : undefined, black: s(black), longest: s(longest), frames: seen.length };
}

const watchToTitle = (game, start, open) => watchUntil(game, screens.title, start, open);

async function quiet(log) {
  const settled = (count) => count === log.length && log.every(({ sent }) => sent);
  for (let count = -1; !settled(count); await sleep(kQuiet)) count = log.length;
}

async function newContext(browser, url, device) {
  const record = await recordNow(new URL('../web/test/one-win-away.json', import.meta.url));
  const context = await browser.newContext({ ...device, storageState: storageWith(url, record) });
  await watchForDrawing(context, screens.title, { scene: kTitleScene });
  return context;
}

/// Page to title, by the frame that first drew it, on the page's own clock, in seconds.
const drawnTitle = async (page) => (await drawnAt(page)) / 1000;

/// Notes in the page each part of every answer that the game is given, as it comes, with its
/// length and when it came, and each answer that was broken off before its end: a file on its way
/// whole has come in part long before it is all in, and what came of one broken off must come again.
/// Notes too each request as the page sends it, and each picture as the program has it decoded,
/// from its call to its pixels, to say where a step's time went.
function noteArrivals() {
  const fetchOfPage = window.fetch;
  window.islesArrivals = [];
  window.islesCut = [];
  window.islesAsked = [];
  window.islesDecoded = [];
  let requests = 0;
  window.fetch = async (...args) => {
    const asked = { path: new URL(args[0]?.url ?? args[0], document.baseURI).pathname, range: args[1]?.headers?.Range, at: Date.now() };
    window.islesAsked.push(asked);
    const response = await fetchOfPage(...args);
    asked.answered = Date.now();
    const request = ++requests;
    const path = new URL(response.url).pathname;
    const reader = response.clone().body?.getReader();
    const read = () => reader.read().then(({ done, value }) => {
      if (done) return;
      window.islesArrivals.push({ path, request, bytes: value.byteLength, at: Date.now(), sincePage: performance.now() });
      return read();
    });
    reader && read().catch(() => window.islesCut.push(request));
    return response;
  };
  // Each of the program's frames, the last few hundred, with how long it ran.
  window.islesFrames = [];
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => frame((time) => {
    const from = performance.now();
    try {
      callback(time);
    } finally {
      window.islesFrames.push({ at: Date.now(), ms: performance.now() - from });
      if (window.islesFrames.length > 1200) window.islesFrames.splice(0, 600);
    }
  });
  // The program hands each picture to the page's decoders (`Module.islesPictureDecoders`) by its
  // path (take), and else as bytes alone (pixelsOf) at once after.
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      const made = value?.islesPictureDecoders;
      if (!made || made.benchWatches) return;
      made.benchWatches = true;
      let last = null;
      const timed = (promise) => {
        const entry = last;
        last = null;
        if (!entry || !promise) return promise;
        return promise.then((pixels) => {
          entry.done = Date.now();
          return pixels;
        });
      };
      const { take, pixelsOf } = made;
      made.take = (path, bytes) => {
        last = { path, asked: Date.now() };
        window.islesDecoded.push(last);
        const taken = take(path, bytes);
        return taken ? timed(taken) : taken;
      };
      made.pixelsOf = (blob, need) => {
        if (last) Object.assign(last, { waited: need?.waited ?? true, name: need?.name });
        return timed(pixelsOf(blob, need));
      };
      // A picture that a screen comes to wait for once the page has it to decode.
      const { raise } = made;
      made.raise = (name) => {
        const entry = window.islesDecoded.findLast((one) => one.name === name);
        if (entry && !entry.waited) entry.raised = Date.now();
        return raise?.(name);
      };
    },
  });
}

/// What has come to the page, part by part, leaving out the answers broken off.
const arrivalsOf = (page) => page.evaluate(() => {
  const cut = new Set(window.islesCut ?? []);
  return (window.islesArrivals ?? []).filter(({ request }) => !cut.has(request));
});

/// The files of the site's `atlases` for a stage of `height` pixels, as the game chooses their
/// tier, each with its length: the table and the regions, the largest, come in sd on every stage.
async function atlasFiles(site, height, atlases) {
  const files = [];
  for (const atlas of atlases) {
    const folder = height >= 640 && atlas !== 'atlas_table' && !atlas.startsWith('atlas_region') ? 'hd' : 'sd';
    for (const ending of ['.webp', '.xml']) {
      const name = `head/${folder}/${atlas}${ending}`;
      files.push({ name, size: (await stat(join(site, name))).size });
    }
  }
  return files;
}

/// How many bytes of `files` had not come over the line by `at`: what came of an answer that was
/// broken off must come again. What has come may not have reached the page yet, as the site's
/// worker holds a file's last piece until it has checked the whole file.
function missingAt(files, at) {
  let missing = 0;
  for (const { name, size } of files) {
    const given = visitLog().filter((entry) => entry.path.endsWith(`/${name}`) && !brokenOff(entry))
      .reduce((sum, entry) => sum + broughtBy(entry, at), 0);
    missing += Math.max(0, size - given);
  }
  return missing;
}

/// The intro comic, known by its dark page alone: the first panel then takes half a second to fade
/// in, which is the comic's own and no wait for the line. The loader that a comic shows while its
/// pictures are still on their way is as dark, and is told by its rune stone in the middle.
const kComicPage = { name: 'comic', probes: [...screens.comic.probes.slice(0, 2), { at: { x: 442, y: 252 }, colour: [23, 33, 56] }] };
const kHomeSet = ['atlas_world_map', 'atlas_table', 'atlas_management', 'atlas_gain', 'atlas_ports'];

/// The bytes of the site's atlases for a stage of `height` pixels, as the game chooses their tier.
async function atlasBytes(site, height, atlases) {
  return (await atlasFiles(site, height, atlases)).reduce((sum, { size }) => sum + size, 0);
}

/// How long `bytes` take on a line of `speed` Mbit/s, in ms.
const lineTime = (bytes, speed) => (bytes * 8) / (Number(speed) * 1e3);

/// Whether the effect that a screen plays as it opens had come by then, at `opened`: it is heard
/// only if it had.
async function effectHeard(page, effect, opened) {
  const arrivals = await arrivalsOf(page);
  const last = Math.max(...arrivals.filter(({ path }) => path.endsWith(`/sfx/${effect}.mp3`)).map(({ at }) => at));
  const said = Number.isFinite(last)
    ? `came ${Math.abs(last - opened) / 1000} s ${last <= opened ? 'before' : 'after'} the tap`
    : 'had not come';
  console.log(`  (the effect ${effect} ${said}${last <= opened ? ', and is heard' : ', and is not heard'})`);
}

/// How long a player lingers on a screen: as long as `bytes` take on the line, and half a second.
const lingering = (bytes, speed) => (bytes * 8) / (Number(speed) * 1e6) + 0.5;

/// Where the time of a step went, for each of the files that it shows, in seconds from the tap:
/// when the page asked for it, when its last byte reached the browser over the line, when the page
/// had all of it, and when the program had its pixels.
async function whereItWent(page, files, tapped, shown) {
  const { asked, arrivals, decoded, frames } = await page.evaluate(() => {
    const cut = new Set(window.islesCut ?? []);
    return {
      frames: window.islesFrames ?? [],
      asked: window.islesAsked ?? [],
      arrivals: (window.islesArrivals ?? []).filter(({ request }) => !cut.has(request)),
      decoded: window.islesDecoded ?? [],
    };
  });
  const s = (at) => (at === null || at === undefined || !Number.isFinite(at) ? '-' : `${((at - tapped) / 1000).toFixed(2)}`);
  const lines = [];
  for (const { name } of files) {
    // The page's requests and its decoders name a file by its path in the site, or from the root.
    const ours = (path) => path === name || path.endsWith(`/${name}`);
    const requests = asked.filter(({ path }) => ours(path));
    const said = requests.slice(-3).map(({ at, range }) => `${s(at)}${range ? ` ${range.replace('bytes=', '')}` : ''}`);
    const overTheLine = visitLog().filter((entry) => ours(entry.path) && !brokenOff(entry)).map(lastByteAt);
    const lastOver = overTheLine.includes(null) ? null : Math.max(...overTheLine);
    const atThePage = Math.max(...arrivals.filter(({ path }) => ours(path)).map(({ at }) => at));
    const pixels = decoded.filter(({ path }) => ours(path)).at(-1);
    // The other pictures that the page decoded meanwhile, and whether a screen waited for them.
    const beside = pixels ? decoded.filter((other) => other !== pixels && other.asked < (pixels.done ?? Infinity) && (other.done ?? Infinity) > pixels.asked)
      .map((other) => `${other.path.replace(/.*\//, '')} ${other.waited === false && !other.raised ? 'ahead' : 'waited'} ${s(other.asked)}–${s(other.done)}`) : [];
    const decoding = pixels ? `; decoded from ${s(pixels.asked)} to ${s(pixels.done)}` + (pixels.waited === false ? `, ahead of need${pixels.raised ? ` until ${s(pixels.raised)}` : ''}` : '') +
      (beside.length ? ` (beside ${beside.join(', ')})` : '') : '';
    lines.push(`    ${name.replace(/.*\//, '')}: asked ${requests.length}× (the last ${said.join(', ')}); its last byte over the line ${s(lastOver)}, ` +
      `at the page ${s(atThePage)}` + (name.endsWith('.webp') ? decoding || '; not decoded' : ''));
  }
  // The program's frames from the tap to the screen, and the longest of them.
  const during = frames.filter(({ at }) => at >= tapped && at <= tapped + shown * 1000);
  const longest = [...during].sort((a, b) => b.ms - a.ms).slice(0, 4).map(({ at, ms }) => `${ms.toFixed(0)} ms at ${s(at)}`);
  lines.push(`    shown ${shown.toFixed(2)}; ${during.length} frames since the tap, ${during.reduce((sum, { ms }) => sum + ms, 0).toFixed(0)} ms ` +
    `of them in the program, the longest ${longest.join(', ')}`);
  return lines.join('\n');
}

/// Does `act`, a tap, and times it until the frame that shows `screen`. With `needs`, the files
/// that the screen shows and the line's speed, also says what of them was still to come at the
/// tap, and what that allows: their time on the line and a second.
async function step(game, what, screen, act, needs) {
  const tapped = Date.now();
  const seen = await watchUntil(game, screen, tapped, act);
  let still = '';
  if (needs) {
    const missing = missingAt(needs.files, tapped);
    const allowed = (missing * 8) / (Number(needs.speed) * 1e6) + 1;
    still = `; still to come at the tap ${mb(missing)}, which allows ${allowed.toFixed(2)} s`;
    if (seen.title > allowed) still += ` — over; asked meanwhile, or on its way at the tap: ${askedDuring(tapped, tapped + seen.title * 1000)}`;
    still += `\n  where its time went, from the tap, in s:\n${await whereItWent(game.page, needs.files, tapped, seen.title)}`;
  }
  console.log(`  ${what.padEnd(22)} ${seen.title.toFixed(2)} s; black ${seen.black.toFixed(2)} s, longest ${seen.longest.toFixed(2)} s${still}`);
  await keepShot(game, what);
  return seen;
}

const kScenes = ['none', 'title', 'comic', 'home', 'departure', 'battle'];
/// How often the hand is looked for, in ms, and how long a tap is given to open what it opens.
const kHandEvery = 250;
const kTapOpens = 3_000;

/// The scene that the program has up, and whether it waits for pictures of its own.
/// Both are the program's last word on the page's timeline.
const sceneOf = (page) => page.evaluate(() =>
  performance.getEntriesByName('ninety-isles: scene', 'mark').at(-1)?.detail ?? { scene: 0, waiting: false });
/// Where the pointing hand's fingertip is on the stage, or null.
const handOf = (page) => page.evaluate(() => performance.getEntriesByName('ninety-isles: hint', 'mark').at(-1)?.detail ?? null);
const samePlace = (one, other) => Boolean(one && other) && Math.hypot(one.x - other.x, one.y - other.y) < 2;

/// What the screen shows once a step is over, kept where the game's screenshots go, to be looked at.
async function keepShot(game, what) {
  await game.keep(what.replace(/[^a-z0-9]+/gi, '-').replace(/^-|-$/g, ''), await game.page.screenshot({ type: 'png' }));
}

/// A file as the site names it, from its path at the server or in the page.
const siteName = (path) => path.replace(/^\/(isles\/)?/, '');

/// The files that a scene waited for from `from` until `to`, by the clock, each with its length:
/// those that the program asked for as waited for meanwhile, and the pictures that it had decoded
/// as waited for, or raised, meanwhile, with their descriptors, as a file on its way ahead that a
/// scene comes to wait for goes on without a new request.
async function waitedFiles(page, site, from, to) {
  // The page marks each request on its timeline as the program starts it, with whether a scene
  // waits for it (web/page/requests.js). One on its way ahead that a scene comes to wait for goes on
  // as it is, and is not marked again: its picture is then decoded as waited for.
  const { started, decoded } = await page.evaluate(() => ({
    started: performance.getEntriesByName('ninety-isles: program asked', 'mark').map(({ detail, startTime }) =>
      ({ path: new URL(detail.path, document.baseURI).pathname, from: detail.from, waited: detail.waited, at: performance.timeOrigin + startTime })),
    decoded: window.islesDecoded ?? [],
  }));
  const during = (at) => at !== undefined && at >= from && at <= to;
  const names = new Set(started.filter(({ waited, at }) => waited && during(at)).map(({ path }) => siteName(path)));
  for (const picture of decoded) {
    if (!((picture.waited === true && during(picture.asked)) || during(picture.raised))) continue;
    names.add(siteName(picture.path));
    names.add(siteName(picture.path).replace(/\.webp$/, '.xml'));
  }
  const files = [];
  for (const name of [...names].sort()) {
    const size = await stat(join(site, name)).then((found) => found.size, () => null);
    if (size !== null) files.push({ name, size });
  }
  return files;
}

/// Taps `point`, and times how long what it opens waits for pictures of its own, beside the bytes
/// of the files that it waited for that were still to come at the tap, over the line's rate, and a
/// second; and beside what of them reached the page meanwhile, and what came over the line in all,
/// as a file ahead that failed to give way would come then too.
async function handStep(game, { speed, site }, point, what = "the hand's tap") {
  const { page } = game;
  const from = kScenes[(await sceneOf(page)).scene];
  const tapped = Date.now();
  await game.click(point);
  let waited = false;
  for (const until = tapped + kTapOpens; !waited && Date.now() < until; await sleep(25)) {
    waited = (await sceneOf(page)).waiting;
    if (!waited && !samePlace(await handOf(page), point) && Date.now() - tapped > 500) break;
  }
  while (waited && (await sceneOf(page)).waiting) await sleep(25);
  const end = waited ? Date.now() : tapped;
  const came = cameOverTheLine(tapped, end);
  const files = await waitedFiles(page, site, tapped, end + 50);
  const missing = missingAt(files, tapped);
  const coming = files.map((file) => ({ ...file, missing: missingAt([file], tapped) })).filter((file) => file.missing > 0)
    .map(({ name, missing: bytes }) => `${name.replace(/.*\//, '')} ${mb(bytes)}`);
  const ours = new Set(files.map(({ name }) => name));
  const arrivals = await arrivalsOf(page);
  const given = arrivals.filter(({ at, path }) => at >= tapped && at <= end + 50 && ours.has(siteName(path)))
    .reduce((sum, { bytes }) => sum + bytes, 0);
  const allowed = (missing * 8) / (Number(speed) * 1e6) + 1;
  const wait = (end - tapped) / 1000;
  const to = kScenes[(await sceneOf(page)).scene];
  const where = `${from}${to === from ? '' : ` to ${to}`}, ${what}`;
  console.log(`  ${where.padEnd(34)} waited ${wait.toFixed(2)} s for its own ${mb(missing)} still to come at the tap, of ${files.length} files${coming.length ? ` (${coming.join(', ')})` : ''} ` +
    `(the page was given ${mb(given)} of them meanwhile; ${mb(came)} came over the line in all), ` +
    `which allows ${allowed.toFixed(2)} s${wait > allowed ? ` — over; asked meanwhile, or on its way at the tap: ${askedDuring(tapped, end)}` : ''}`);
  await keepShot(game, where);
  // Until the hand has moved on, or gone.
  for (const until = Date.now() + kTapOpens; samePlace(await handOf(page), point) && Date.now() < until;) await sleep(kHandEvery);
}

/// For a page's init script: counts the blocks that the program's audio node hands on, and those
/// of them that can be heard (a sample above -60 dB), as web/test/hearing.mjs hears them but with
/// no copy kept, for a walk of many minutes.
function countHeard() {
  window.islesHearing = { blocks: 0, audible: 0 };
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', { get: () => handler, set: (set) => { handler = set; } });
    node.addEventListener('audioprocess', (event) => {
      handler?.(event);
      const output = event.outputBuffer;
      let loud = false;
      for (let side = 0; side < output.numberOfChannels && !loud; ++side) loud = output.getChannelData(side).some((level) => Math.abs(level) > 1e-3);
      window.islesHearing.blocks += 1;
      if (loud) window.islesHearing.audible += 1;
    });
    return node;
  };
}

const hearingOf = (page) => page.evaluate(() => ({ ...window.islesHearing }));

/// From the home's first lesson, taps only where the hand points, and the way on from the battle's
/// result, until the home after the first battle, and says how much of that battle could be heard.
async function followTheHand(game, on) {
  const { page } = game;
  let battled = false;
  let heardBefore = null;
  for (const deadline = Date.now() + kFirstLoad; Date.now() < deadline;) {
    const { scene, waiting } = await sceneOf(page);
    battled ||= kScenes[scene] === 'battle';
    if (battled && !waiting && !heardBefore) heardBefore = await hearingOf(page);
    if (kScenes[scene] === 'home' && battled && !waiting) {
      const after = await hearingOf(page);
      const [blocks, audible] = [after.blocks - heardBefore.blocks, after.audible - heardBefore.audible];
      console.log(`  the first battle: ${audible} of ${blocks} sound blocks audible`);
      return;
    }
    const hand = waiting ? null : await handOf(page);
    if (hand) await handStep(game, on, hand);
    else if (kScenes[scene] === 'battle' && (await game.lookFor(centredScreen(screens.victory, await game.stage()), 0)).shown) {
      await handStep(game, on, centred(taps.onward, await game.stage()), 'the way on');
    }
    else await sleep(kHandEvery);
  }
  throw new Error(`the tutorial's first battle never led home${game.errorNote()}`);
}

/// The fare is heard only once the crew has walked on deck: times the tap that leaves the screen.
async function departToBattle(game) {
  for (let tries = 0; tries < 6; ++tries) {
    await game.click(taps.fillDeck);
    await sleep(1_500);
    const start = Date.now();
    await game.click(taps.fare);
    if (!(await game.lookFor(leaving(screens.departure), 3_000)).shown) continue;
    const seen = await watchUntil(game, kBattle, start, async () => {});
    console.log(`  ${'departure to battle'.padEnd(22)} ${seen.title.toFixed(2)} s`);
    return;
  }
  throw new Error(`the battle never began${game.errorNote()}`);
}

async function lingerFor(bytes, speed) {
  const seconds = lingering(bytes, speed);
  console.log(`  (lingers ${seconds.toFixed(1)} s, for ${mb(bytes)})`);
  await sleep(seconds * 1000);
}

async function titleOnLine(game, through, log, what) {
  const from = log.length;
  visitFrom = from;
  const start = Date.now();
  const seen = await watchToTitle(game, start, () => game.page.goto(through, { waitUntil: 'commit' }));
  const before = log.slice(from).filter(({ at }) => at - start <= seen.title * 1000);
  // The page's own start is what the title takes after the last of its bytes has come, both on
  // the page's clock.
  const drawn = await drawnTitle(game.page);
  const arrivals = await arrivalsOf(game.page);
  const lastByte = Math.max(0, ...arrivals.map(({ sincePage }) => sincePage / 1000).filter((at) => at <= drawn));
  console.log(`  ${what}: page to title ${drawn.toFixed(2)} s, ${(drawn - lastByte).toFixed(2)} s after its last byte; ` +
    `first paint ${seen.firstPaint?.toFixed(2)} s; ` +
    `black after it ${seen.black.toFixed(2)} s, longest ${seen.longest.toFixed(2)} s (${seen.frames} frames)`);
  console.log(`  asked for before the title: ${byKind(before)}`);
  return seen;
}

/// First visits on a throttled line: a new player through the comic to the home, then `returns`
/// return visits; a player with a game under way from the title to a battle.
async function throttledVisit({ browser, url, log, device, viewport, pixelsHigh, site, host }, speed, returns) {
  const { latency } = kLines[speed];
  line = await slowLine(new URL(url), { latency, bitsPerSecond: Number(speed) * 1e6 });
  const { proxy, url: through } = line;
  const scale = device.deviceScaleFactor ? ` at scale ${device.deviceScaleFactor}` : '';
  console.log(`\nFirst visits at ${speed} Mbit/s, ${latency} ms, ${viewport.width}x${viewport.height}${scale}, behind a host ${host === 'whole' ? 'without' : 'with'} ranges`);
  const context = await browser.newContext(device);
  await watchForDrawing(context, screens.title, { scene: kTitleScene });
  await context.addInitScript(noteArrivals);
  await context.addInitScript(countHeard);
  const page = await context.newPage();
  const shots = `/tmp/first-visit/${speed}-${host}-${viewport.width}x${viewport.height}`;
  const game = new Game(page, { shots, everyStep: true });
  const seen = await titleOnLine(game, through, log, 'a new player');
  await keepShot(game, 'title');
  const comic = await atlasFiles(site, pixelsHigh, ['atlas_comics']);
  const home = await atlasFiles(site, pixelsHigh, kHomeSet);
  await lingerFor(await atlasBytes(site, pixelsHigh, ['atlas_comics']), speed);
  const played = Date.now();
  await step(game, 'play to the comic', kComicPage, async () => game.click(centred(taps.play, await game.stage())), { files: comic, speed });
  await effectHeard(game.page, 'Comics', played);
  await lingerFor(await atlasBytes(site, pixelsHigh, kHomeSet), speed);
  await step(game, 'comic to the home', screens.firstLesson, async () => game.click(centred(taps.anywhere, await game.stage())), { files: home, speed });
  await followTheHand(game, { speed, site });
  console.log(`  asked for from the page to the home after the battle: ${byKind(visitLog())}`);
  if (game.errors.length) console.log(`  the page said:\n${game.errors.join('\n')}`);
  // Once all has come, a return visit on the same line. Over a proxy the server has sent a file
  // long before the browser has it, so the page says when its sounds are in, the last to come.
  // Without return visits nothing waits for the rest to come.
  if (returns > 0) {
    await game.poll('every sound has come', () => soundsLoaded(page), { timeout: Math.max(kFirstLoad, lineTime(20e6, speed)) });
    await quiet(log);
  }
  await page.close();
  for (let i = 0; i < returns; ++i) {
    const again = await context.newPage();
    const since = log.length;
    await again.goto(through, { waitUntil: 'commit' });
    const back = (await whenDrawn(again, { timeout: kFirstLoad })) / 1000;
    await quiet(log);
    console.log(`  return visit ${i + 1} on that line: page to title ${back.toFixed(2)} s; asked for: ${byKind(log.slice(since))}`);
    await again.close();  // It holds the record's lock.
  }
  await context.close();

  // The steps of a game under way are known by patches placed for a window's shape.
  if (device.isMobile) {
    proxy.close();
    line = null;
    return seen;
  }
  // The record lives under the origin, which the line's port changes.
  const underWay = await newContext(browser, through, device);
  await underWay.addInitScript(noteArrivals);
  const player = new Game(await underWay.newPage(), { shots: `/tmp/first-visit/${speed}-under-way` });
  await titleOnLine(player, through, log, 'a game under way');
  await lingerFor(await atlasBytes(site, pixelsHigh, kHomeSet), speed);
  await step(player, 'title to the home', screens.hall, () => player.click(taps.play), { files: home, speed });
  const region = await atlasFiles(site, pixelsHigh, ['atlas_region1']);
  await step(player, 'home to a region', screens.region, () => player.click(taps.firstRegion), { files: region, speed });
  await player.click(taps.firstPort);
  await player.waitFor(screens.portChosen);
  await step(player, 'to the departure', screens.departure, () => player.click(taps.sail));
  await departToBattle(player);
  if (player.errors.length) console.log(`  the page said:\n${player.errors.join('\n')}`);
  await underWay.close();
  proxy.close();
  line = null;
  return seen;
}

async function localVisits({ browser, url, log, device }, { returns, battle }) {
  const context = await newContext(browser, url, device);
  let page = await context.newPage();
  const game = new Game(page, { shots: '/tmp/first-visit/local' });
  const from = log.length;
  const start = Date.now();
  const first = await watchToTitle(game, start, () => page.goto(url, { waitUntil: 'commit' }));
  const beforeTitle = log.slice(from).filter(({ at }) => at - start <= first.title * 1000);
  console.log(`\nFirst visit on this computer's line: page to title ${(await drawnTitle(page)).toFixed(2)} s`);
  console.log(`  asked for before the title: ${byKind(beforeTitle)}`);
  // The way to a battle of a game under way is known by patches placed for a window's shape.
  const toBattle = battle && !device.isMobile;
  if (toBattle) await toFirstBattle(game);
  await quiet(log);
  const visit = log.slice(from);
  console.log(`  asked for in the whole visit${toBattle ? ', to the first battle' : ''}: ${byKind(visit)}`);
  if (process.env.ISLES_LIST) {
    const paths = (list) => list.map(({ path }) => path.replace('/isles/', ''));
    await writeFile(process.env.ISLES_LIST, JSON.stringify({ title: paths(beforeTitle), visit: paths(visit) }));
  }
  if (game.errors.length) console.log(`  the page said:\n${game.errors.join('\n')}`);

  const times = [];
  for (let i = 0; i < returns; ++i) {
    await page.close();  // It holds the record's lock.
    page = await context.newPage();
    const since = log.length;
    await page.goto(url, { waitUntil: 'commit' });
    const drawn = (await whenDrawn(page, { timeout: kFirstLoad })) / 1000;
    times.push(drawn);
    await quiet(log);
    console.log(`Return visit ${i + 1}: page to title ${drawn.toFixed(2)} s; asked for: ${byKind(log.slice(since))}`);
  }
  if (times.length) {
    const sorted = [...times].sort((a, b) => a - b);
    console.log(`Return visits to the title: min ${sorted[0].toFixed(2)}, median ${sorted[Math.floor(sorted.length / 2)].toFixed(2)}, max ${sorted.at(-1).toFixed(2)} s`);
  }
  await context.close();
}

const chosen = options(process.argv.slice(2));
const browser = await launchChromium();
try {
  for (const [i, host] of chosen.hosts.entries()) {
    const { server, url } = await serve(chosen.site, { base: '/isles/', ...kHosts[host] });
    try {
      const log = countAtServer(server);
      serverLog = log;
      const { device, viewport, pixelsHigh, site } = chosen;
      const run = { browser, url, log, device, viewport, pixelsHigh, site, host };
      for (const speed of chosen.lines) await throttledVisit(run, speed, chosen.returns);
      if (i === 0) await localVisits(run, chosen);
    } finally {
      server.close();
    }
  }
} finally {
  await browser.close();
}
// Connections that the browser or the line keep alive would hold the bench open.
process.exit(0);

// The web edition on a hostile host (hostile.mjs), in headless Chromium: a table of cases, each a
// name, how the host misbehaves, and what the player must see. Each case has a host, a copy of the
// site and a browser context of its own; what the player saw is kept in
// build/web/test-shots/hostile, a folder a case.
//
// A case is { name, host, sees } and may add `quota`, `record` and `noWorker`:
//   host   the options of hostileHost: `misbehave(ask)` for each request, `gzip`, `validators`,
//          `maxAge`
//   sees   async ({ host, visit, ... }) => what the player must see, as asserts; its helpers are
//          below, at `helpers`
//   quota  the bytes that the browser lets the site keep
//   record with a game of a realm that has just left its tutorial, whose Play goes to the home
//   noWorker  a browser that gives the page no worker, as over plain HTTP from another computer
//
// ISLES_SITE names another site; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { copyFile, mkdir, mkdtemp, readdir, readFile, rename, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, test } from 'node:test';
import { gunzipSync, gzipSync } from 'node:zlib';

import { root, shotsOf, site } from './built.mjs';
import { launchChromium } from './chromium.mjs';
import { Game, recordNow, storageWith } from './game.mjs';
import { hostileHost } from './hostile.mjs';
import { screens, taps } from './screens.mjs';
import { writeWorker } from '../write_worker.mjs';
import { comment, copyOf, descriptorsGiven, kFirstLoad, keptHash, keptNames, kQuiet, noteDescriptors } from './visits.mjs';

const shots = shotsOf('hostile');

/// How long the player reads what a panel says, in which the page asks for nothing that it was
/// refused.
const kReading = 20_000;
/// The comic's picture, which the title never shows: the line fetches it ahead, by pieces.
const kComic = 'head/sd/atlas_comics.webp';
/// The comic's sound, which the line fetches ahead, by pieces, as the title comes up.
const kComicSound = 'sounds/sfx/Comics.mp3';
/// A host whose site's worker comes 5 s late on the first visit, as on a slow line it may.
const kLateWorker = { misbehave: (ask) => (ask.file === 'worker.js' && ask.count === 1 ? { delay: 5_000 } : null) };

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

/// What a case's `sees` is given, besides `host`, `context`, `folder` (the site's copy that the
/// host serves) and `name`.
function helpers({ host, context, folder, name, others }) {
  let visits = 0;
  const t = {
    /// A new tab, to the title; `to` names another screen to wait for instead, or null for none. In
    /// `within`, a browser context of the case's other than its own, if given.
    async visit({ to = screens.title, within = context } = {}) {
      const game = new Game(await within.newPage(), { shots: path.join(shots, name, `visit-${++visits}`) });
      // The title is what a visit waits for: the page's load event may come later, as the store
      // answers slowly while a new build moves into it.
      await game.page.goto(host.url, { waitUntil: to ? 'commit' : 'load' });
      if (to) await game.waitFor(to, { timeout: kFirstLoad });
      return game;
    },
    /// From the title to the comic, as a new player taps Play.
    async toComic(game) {
      await game.tapAway(taps.play, screens.title, { how: 'click' });
      await game.waitFor(screens.comic, { timeout: kFirstLoad });
    },
    /// What the page says over the game, or ''.
    said: (game) => game.page.locator('#cover').innerText().catch(() => ''),
    /// Once the host has been asked nothing for a while.
    async quiet() {
      for (let count = -1; count !== host.asked.length; await sleep(kQuiet)) count = host.asked.length;
    },
    /// Once the new build that the page in `game` found is installed, and waits for the page to go,
    /// and the host has been asked nothing for a while. The browser may ask whether a new build is
    /// out seconds after the page has come, on a busy machine.
    async installed(game) {
      await game.poll('the new build is installed', async () => {
        const { installing, waiting } = await registration(game);
        return !installing && waiting;
      }, { timeout: kFirstLoad });
      await t.quiet();
    },
    /// A visit that finds the new build on the host, closed once it has installed; and once that has
    /// taken over, a new visit, which the host has answered all that it asked: that one.
    async visitOfNewBuild() {
      const found = await t.visit();
      await t.installed(found);
      await found.page.close();
      await t.settled();
      const taken = await t.visit();
      await t.quiet();
      return taken;
    },
    /// Once the new build, if any, has installed and taken over, as a tab that was the last of the
    /// build before has gone: the browser stops the build before's worker as the tab goes, and a
    /// visit that it hands that worker meanwhile is lost with it, never answered. Seen from a page
    /// of the site's host that no worker serves.
    async settled({ within = context } = {}) {
      const watcher = new Game(await within.newPage(), { shots: path.join(shots, name, 'watcher') });
      await watcher.page.goto(new URL('/elsewhere', host.url).href);
      await watcher.poll('the new build has taken over', () => watcher.page.evaluate(async (scope) => {
        const { installing, waiting, active } = (await navigator.serviceWorker.getRegistration(scope)) ?? {};
        return !installing && !waiting && active?.state === 'activated';
      }, host.url), { timeout: kFirstLoad });
      await watcher.page.close();
    },
    /// Whether the page's store keeps `file` as the build wrote it, or as it unpacks; or as it
    /// lies in `where`.
    async keeps(game, file, where = site) {
      const own = await readFile(path.join(where, file));
      const hashes = [own, ...(file.endsWith('.gz') ? [gunzipSync(own)] : [])].map(sha256);
      return hashes.includes(await keptHash(game.page, file));
    },
    /// Puts a new build on the host, in which each of `files` has changed.
    newBuild: (...files) => deploy(folder, files),
    /// As a deploy in place does: each of `files` changed now, the worker `workerAfter` ms later, once
    /// it is there.
    deploy: (files, { workerAfter }) => deploy(folder, files, workerAfter),
    /// The descriptors of the site that the host has not been asked for yet.
    notAsked: () => {
      const asked = new Set(host.asked);
      return Object.keys(builtFiles).filter((file) => file.endsWith('.xml') && !asked.has(`/isles/${file}`));
    },
    async shot(game, what) {
      await game.page.screenshot({ path: path.join(shots, name, `${what}.png`) });
    },
    /// A browser context of its own, as another player's browser, with what notes the builds that
    /// its pages play (noteBuilds); closed with the case.
    async otherBrowser() {
      const other = await browser.newContext({ viewport: { width: 960, height: 540 } });
      others.push(other);
      await other.addInitScript(noteBuilds);
      return other;
    },
    /// Visits in `within` until one plays `build` (as oneBuild names it), each of one build: the
    /// first after a deploy may play the build before as it installs the new one.
    async playsBuild(build, { within = context } = {}) {
      for (let tries = 1; ; ++tries) {
        const game = await t.visit({ within });
        await t.quiet();
        const played = await oneBuild(game);
        await game.page.close();
        if (played === build) return;
        assert.ok(tries < 3, `the ${played} build still plays after ${tries} visits`);
        await t.settled({ within });
      }
    },
    /// Once `game` is closed and the host gone, a new tab plays from what was kept, and says nothing
    /// but that it could not ask for a new build.
    async playsOffline(game) {
      await game.page.close();
      await host.stop();
      const offline = await t.visit();
      await t.shot(offline, 'offline');
      assert.deepEqual(offline.errors.filter((error) => !/worker\.js|build\.txt/.test(error)), []);
    },
  };
  return t;
}

async function deploy(folder, files, workerAfter = 0) {
  for (const file of files) await comment(folder, file, 'new');
  await sleep(workerAfter);
  await writeWorker(path.join(root, 'web/worker.js'), folder);
}

/// Notes in the page which build each of its parts is of, as the tests' own builds mark theirs
/// (nextBuild): the page itself, the program's script, the program, and every descriptor that
/// came; every word that the page said, over the game or across its top, in `islesSaid`; and what
/// the program warned of, in `islesWarned`.
function noteBuilds() {
  const builds = { page: null, script: null, program: null };
  window.islesBuilds = builds;
  window.islesSaid = [];
  window.islesWarned = [];
  const warn = console.warn;
  console.warn = (...args) => {
    window.islesWarned.push(args.join(' '));
    warn.apply(console, args);
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (program, ...rest) {
    if (program instanceof WebAssembly.Module) {
      builds.program = WebAssembly.Module.customSections(program, 'isles-mark').length ? 'new' : 'old';
    }
    return instantiate.call(this, program, ...rest);
  };
  // What the game kept of each descriptor is the last answer for it: it asks again for one that
  // it refused.
  const descriptors = new Map();
  const fetchOfPage = window.fetch;
  window.fetch = async (...args) => {
    const response = await fetchOfPage(...args);
    if (/\.xml$/.test(response.url) && response.ok) {
      const url = response.url;
      descriptors.set(url, null);
      response.clone().text().then((text) => descriptors.set(url, text.includes('<!-- new -->') ? 'new' : 'old'), () => {});
    }
    return response;
  };
  builds.kept = () => ({ ...builds, descriptors: [...descriptors.values()].filter(Boolean) });
  document.addEventListener('DOMContentLoaded', () => {
    builds.page = new XMLSerializer().serializeToString(document).includes('<!-- new -->') ? 'new' : 'old';
    const note = () => {
      for (const id of ['words', 'notice']) {
        const element = document.getElementById(id);
        const text = element && !element.hidden && !element.closest('[hidden]') ? element.textContent : '';
        if (text && !window.islesSaid.includes(text)) window.islesSaid.push(text);
      }
    };
    new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  });
}

/// The build that `game` played, 'new' or 'old', once its title is up: the page, the program's
/// script, the program and every descriptor given must be of that one build.
async function oneBuild(game) {
  const { page, script, program, descriptors } = await game.page.evaluate(() => window.islesBuilds.kept());
  const parts = { page, script: script ?? 'old', program, descriptors: [...new Set(descriptors)].join('+') };
  assert.ok(Object.values(parts).every((part) => part === page), `one page played parts of two builds: ${JSON.stringify(parts)}`);
  return page;
}

/// A visit in `within` opened during a deploy, to the title: a page that waits for its build to
/// come whole starts its program only once it has.
async function visitInDeploy(t, within) {
  const game = await t.visit({ within, to: null });
  await game.page.waitForFunction(() => performance.getEntriesByName('ninety-isles: stage', 'mark').length > 0, null, {
    timeout: 3 * kFirstLoad,
  });
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  return game;
}

/// What a page said of the network while it played: never so while every request was answered.
const saidNetwork = (game) => game.page.evaluate(() => window.islesSaid.filter((text) => /network/i.test(text)));

/// Deploys the site in `from` over the case's own, in order (deployInOrder), and once its first
/// files are in, opens what `opening` opens: what that gave, once the deploy is done and the host
/// has been asked nothing for a while.
async function visitsInDeploy(t, from, opening) {
  const deploying = deployInOrder(from, t.folder);
  await deploying.begun;
  const opened = await opening();
  await deploying.done;
  await t.quiet();
  return opened;
}

/// That `game` played one build whole and never said that the network was gone; then closes it.
async function playedOneBuildWhole(game) {
  await oneBuild(game);
  assert.deepEqual(await saidNetwork(game), []);
  await game.page.close();
}

/// Once the deploy has settled in each, `build` plays in the browser `other` and in the case's own.
async function playsInBoth(t, build, other) {
  await t.settled({ within: other });
  await t.playsBuild(build, { within: other });
  await t.settled();
  await t.playsBuild(build);
}

/// A new build of `folder`'s site, in a folder of its own, which `done` takes away: every descriptor
/// and the page marked `<!-- new -->`, the program's script setting the mark as it runs, and the
/// program carrying it in a section of its own, all with the worker that lists them.
async function nextBuild(folder) {
  const { copy, done } = await copyOf(folder);
  for (const file of [...Object.keys(builtFiles).filter((one) => one.endsWith('.xml')), 'index.html']) {
    await comment(copy, decodeURIComponent(file), 'new');
  }
  const script = path.join(copy, 'ninety-isles.js.gz');
  const marking = Buffer.from('\n;window.islesBuilds && (window.islesBuilds.script = "new");\n');
  await writeFile(script, gzipSync(Buffer.concat([gunzipSync(await readFile(script)), marking])));
  // A custom section at the end of the program: its id 0, its size, its name's, the name, the mark.
  const program = path.join(copy, 'ninety-isles.wasm.gz');
  const section = Buffer.concat([Buffer.from([10]), Buffer.from('isles-mark'), Buffer.from('new')]);
  const marked = Buffer.concat([gunzipSync(await readFile(program)), Buffer.from([0, section.length]), section]);
  await writeFile(program, gzipSync(marked));
  await writeWorker(path.join(root, 'web/worker.js'), copy);
  return { folder: copy, done };
}

/// Every file of the site in `folder`, by its path in it.
async function siteFiles(folder) {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries.filter((entry) => entry.isFile()).map((entry) => path.relative(folder, path.join(entry.parentPath ?? entry.path, entry.name)));
}

/// Copies into `to` each file of `from` that differs there, each whole, as a deploy in place does:
/// those of `first` at once, in that order, then the rest one by one, `gap` ms apart. `begun` is
/// over once those of `first` are in, `done` once all are.
function deployInOrder(from, to, { first = ['worker.js', 'index.html'], gap = 200 } = {}) {
  let begin;
  const begun = new Promise((resolve) => (begin = resolve));
  const done = (async () => {
    const changed = [];
    for (const file of await siteFiles(from)) {
      const old = await readFile(path.join(to, file)).catch(() => null);
      if (!old?.equals(await readFile(path.join(from, file)))) changed.push(file);
    }
    const copy = async (file) => {
      await copyFile(path.join(from, file), path.join(to, `${file}.part`));
      await rename(path.join(to, `${file}.part`), path.join(to, file));
    };
    for (const file of first.filter((one) => changed.includes(one))) await copy(file);
    begin();
    for (const file of changed.filter((one) => !first.includes(one)).sort()) {
      await sleep(gap);
      await copy(file);
    }
  })();
  done.catch(begin);
  return { begun, done };
}

/// Notes in the page the SHA-256 of every picture that the game hands its decoder, as promises.
function notePictures() {
  window.islesGivenPictures = [];
  const hashOf = async (blob) => Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', await blob.arrayBuffer())),
    (byte) => byte.toString(16).padStart(2, '0')).join('');
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function (message, ...rest) {
    if (message?.blob instanceof Blob) window.islesGivenPictures.push(hashOf(message.blob));
    return post.call(this, message, ...rest);
  };
}

/// As a deploy in place does to the comic's picture: another build's now, and the worker that lists
/// it `workerAfter` ms later.
async function deployComic(folder, { workerAfter }) {
  await copyFile(otherComic, path.join(folder, kComic));
  await sleep(workerAfter);
  await writeWorker(path.join(root, 'web/worker.js'), folder);
}

/// The comic's pieces one byte later than asked, which the worker answers with the whole file, and
/// its first whole answer never sent, the connection held open.
function comicWholeStuckOnce() {
  let stuck = false;
  return (ask) => {
    if (ask.file !== kComic) return null;
    if (ask.range) return { range: 'one off' };
    if (stuck) return null;
    stuck = true;
    return { silent: true };
  };
}

/// Every file that the page fetched ahead of need, by pieces, came at most once more whole.
async function atMostOneMore(host) {
  for (const [file, sent] of host.sent) {
    const { length } = await readFile(path.join(site, file));
    assert.ok(sent <= 2 * length, `${file}: ${sent} bytes sent for ${length}`);
  }
}

/// Has the page hear the site's worker ask what came past it two seconds late, as a page busy
/// with its title would.
function answersWhatCameLate() {
  const listen = ServiceWorkerContainer.prototype.addEventListener;
  ServiceWorkerContainer.prototype.addEventListener = function (type, listener, ...rest) {
    if (type !== 'message') return listen.call(this, type, listener, ...rest);
    const late = (event) => (event.data?.ninetyIsles?.whatCame ? setTimeout(() => listener.call(this, event), 2_000) : listener.call(this, event));
    return listen.call(this, type, late, ...rest);
  };
}

/// Every file came over the line at most once: `worker.js` aside, which the browser asks for again
/// as it looks for a new build.
async function cameOnce(host) {
  const twice = [];
  for (const [file, sent] of host.sent) {
    const { length } = await readFile(path.join(host.folder, file));
    if (file !== 'worker.js' && sent > length) twice.push(`${file}: ${sent} bytes sent for ${length}`);
  }
  assert.deepEqual(twice, []);
}

/// Another build's comic: the same length, other bytes from its middle on.
const staleComic = Buffer.from(await readFile(path.join(site, kComic)));
for (let at = staleComic.length >> 1; at < staleComic.length - 16; at += 97) staleComic[at] ^= 0x5a;

/// Another build's comic, of the same size but other pixels and another length.
const otherFolder = await mkdtemp(path.join(tmpdir(), 'isles-comic-'));
const otherComic = path.join(otherFolder, 'atlas_comics.webp');
execFileSync('cwebp', ['-quiet', '-q', '40', path.join(site, kComic), '-o', otherComic]);

/// The site's worker of `folder`, whose store never answers what it holds (Cache's `keys`) once
/// the worker has taken over, as a busy disk or a store near its quota is slow to: what a case's
/// host sends in the worker's place.
function listingHangsWorker(folder) {
  const hangs = `{
  let over = false;
  self.addEventListener('activate', () => (over = true));
  const keys = Cache.prototype.keys;
  Cache.prototype.keys = function (...args) {
    return over ? new Promise(() => {}) : keys.apply(this, args);
  };
}
`;
  return Buffer.concat([Buffer.from(hangs), readFileSync(path.join(folder, 'worker.js'))]);
}

/// The files of the site that the page's stores keep, each by its address in the site, with the
/// short names of the stores that hold it.
const keptWhere = (game) => game.page.evaluate(async () => {
  const where = new Map();
  for (const store of (await caches.keys()).filter((one) => one.startsWith('ninety-isles-'))) {
    for (const request of await (await caches.open(store)).keys()) {
      const file = new URL(request.url).pathname.replace(/^\/isles\//, '');
      where.set(file, [...(where.get(file) ?? []), store.slice('ninety-isles-'.length, 'ninety-isles-'.length + 6)]);
    }
  }
  return [...where];
}).then((pairs) => new Map(pairs));

/// Where `file` was kept at each of `steps` (step: keptWhere's map), as `step store+store`, or `-`.
const storyOf = (steps, file) => Object.entries(steps).map(([step, where]) => `${step} ${where.get(file)?.join('+') ?? '-'}`).join(', ');

/// How many files each store held at each of `steps`: whether the store before had been cleared.
function storesOf(steps) {
  return Object.entries(steps).map(([step, where]) => {
    const counts = {};
    for (const stores of where.values()) for (const store of stores) counts[store] = (counts[store] ?? 0) + 1;
    return `${step} ${Object.entries(counts).map(([store, count]) => `${store} ${count}`).join(', ')}`;
  }).join('; ');
}

/// Whether the new build installs or waits, as the page in `game` sees it; installing, where the page
/// is reloading.
const registration = (game) => game.page.evaluate(async () => {
  const { installing, waiting } = (await navigator.serviceWorker.getRegistration()) ?? {};
  return { installing: Boolean(installing), waiting: Boolean(waiting) };
}).catch(() => ({ installing: true }));

/// Whether the range `bytes=a-b` asked of a file of `length` reaches its last byte: the line may ask
/// for more than is left.
function reachesEnd(range, length) {
  const [, end] = /^bytes=\d+-(\d*)$/.exec(range) ?? [];
  return end === '' || Number(end) >= length - 1;
}

/// A range of a file fetched ahead, as a piece of the comic's picture.
const aheadPiece = (ask) => ask.file === kComic && ask.range;

/// Once the comic's picture is on its way ahead, by pieces: a busy machine may show the title and
/// have the player tap on before the line comes to it, and then the comic is asked for whole.
const comicComingAhead = (t, game) =>
  game.poll('the comic is on its way ahead', () => t.host.asked.some((one) => one.startsWith(`/isles/${kComic} (bytes=`)));

/// What a host does to the site in its folder, `then(folder)`, once it has answered the first piece
/// of the comic's picture ahead.
const afterFirstComicPiece = (then) => (ask) => (aheadPiece(ask) && ask.count === 1 ? { then: () => then(ask.folder) } : null);

/// A visit that notes the pictures that the game hands its decoder (notePictures), on from the title
/// once the comic is on its way ahead: the visit.
async function playedOnAsComicComes(t) {
  await t.context.addInitScript(notePictures);
  const game = await t.visit();
  await comicComingAhead(t, game);
  await game.tapAway(taps.play, screens.title, { how: 'click' });
  return game;
}

/// Plays to the comic with no fault said, and every file that came by pieces, the comic's picture
/// among them, is kept as the build wrote it.
async function comicPlaysAndIsKept(t) {
  const game = await t.visit();
  await t.toComic(game);
  await t.quiet();
  await t.shot(game, 'comic');
  assert.deepEqual(game.errors, []);
  const byPieces = new Set(t.host.asked.filter((one) => one.includes('(bytes=')).map((one) => one.split(' ')[0]));
  assert.ok(await t.keeps(game, kComic), `${kComic} is not kept whole`);
  for (const address of byPieces) {
    const file = address.slice('/isles/'.length);
    assert.ok(await t.keeps(game, file), `${file} is not kept whole`);
  }
  await atMostOneMore(t.host);
}

export const cases = [
  {
    name: 'a host that sends the program with Content-Encoding: gzip',
    host: { gzip: true },
    async sees(t) {
      const first = await t.visit();
      assert.deepEqual(first.errors, []);
      await t.quiet();
      await first.page.close();
      const again = await t.visit();
      assert.deepEqual(again.errors, []);
    },
  },
  {
    name: 'pieces one byte later than asked',
    host: { misbehave: (ask) => (ask.range ? { range: 'one off' } : null) },
    sees: comicPlaysAndIsKept,
  },
  {
    name: 'pieces of an unknown length',
    host: { misbehave: (ask) => (ask.range ? { range: 'unknown length' } : null) },
    sees: comicPlaysAndIsKept,
  },
  {
    // Nothing on the page's side knows the files' lengths: the line takes whole files instead.
    name: 'pieces of an unknown length, without a worker',
    noWorker: true,
    host: { misbehave: (ask) => (ask.range ? { range: 'unknown length' } : null) },
    async sees(t) {
      const game = await t.visit();
      await t.toComic(game);
      await t.quiet();
      // Each piece that tells no length is broken off as it comes, unread.
      assert.deepEqual(game.errors.filter((error) => !error.includes('net::ERR_ABORTED')), []);
      assert.ok(t.host.asked.includes('/isles/sounds/music/Music_menu.mp3'), 'the title\'s music was never asked for whole');
      await atMostOneMore(t.host);
    },
  },
  {
    name: 'pieces whose last byte never comes',
    host: { misbehave: (ask) => (ask.range && ask.count === 1 ? { range: 'short' } : null) },
    sees: comicPlaysAndIsKept,
  },
  {
    name: 'a cache in front that holds the pieces of another build',
    host: {
      // Every piece but the last, which it had not held: the one that reaches the file's end.
      misbehave: (ask) => (aheadPiece(ask) && !reachesEnd(ask.range, staleComic.length) ? { bytes: staleComic } : null),
    },
    sees: comicPlaysAndIsKept,
  },
  {
    // Every piece of the comic misses, so the worker fetches it whole for them all: its first whole
    // answer never comes, and the next asker after that one is broken off fetches it anew.
    name: 'a whole answer that never comes, for pieces that miss',
    host: { misbehave: comicWholeStuckOnce() },
    async sees(t) {
      const game = await t.visit();
      await t.toComic(game);
      await t.quiet();
      await t.shot(game, 'comic');
      // The pieces that waited on the stuck answer were broken off by the line, and asked for again.
      const again = (error) => error.includes(kComic) && /ERR_ABORTED|ERR_FAILED|fetched twice|broken off/.test(error);
      assert.deepEqual(game.errors.filter((error) => !again(error)), []);
      assert.ok(await t.keeps(game, kComic), `${kComic} is not kept whole`);
    },
  },
  {
    // Everything before the worker, the title's pieces among it, comes past it: it keeps those from
    // what the page fetched, and fetches none of them again.
    name: 'a worker that comes late on the first visit, and nothing comes twice',
    host: kLateWorker,
    async sees(t) {
      const first = await t.visit();
      await t.toComic(first);
      await t.quiet();
      assert.deepEqual(first.errors, []);
      await cameOnce(t.host);
      for (const file of ['ninety-isles.wasm.gz', 'ninety-isles.js.gz', 'index.html', kComicSound]) {
        assert.ok(await t.keeps(first, file), `${file} is not kept`);
      }
      await t.playsOffline(first);
    },
  },
  {
    // A page busy as its title comes up answers the worker's question of what came past it late,
    // while the comic's sound, asked for ahead, has come in part through the worker: the worker
    // keeps it as its pieces come, and fetches none of it whole.
    name: 'a sound on its way as a busy page says what came, and nothing comes twice',
    host: { misbehave: (ask) => (ask.file === kComicSound && ask.range && !ask.range.startsWith('bytes=0-') ? { delay: 5_000 } : null) },
    async sees(t) {
      await t.context.addInitScript(answersWhatCameLate);
      const game = await t.visit();
      await game.poll(`${kComicSound} is kept`, () => t.keeps(game, kComicSound).catch(() => false), { timeout: kFirstLoad });
      await t.quiet();
      await cameOnce(t.host);
    },
  },
  {
    name: 'a store of 12 MB, and a new build',
    quota: 12e6,
    async sees(t) {
      const first = await t.visit();
      await t.toComic(first);
      await t.quiet();
      // Where each file was kept at each step, to say of one that went when it went: once the first
      // visit is over, once the new build is installed, once it has taken over, and once the
      // visit that it took is over, which clears the store before behind its title.
      const steps = { first: await keptWhere(first) };
      const [old] = await keptNames(first.page);
      await first.page.close();
      await t.newBuild('head/sd/atlas_menu.xml');
      // Found, and installed meanwhile; the next visit reloads into it.
      const found = await t.visit();
      await t.installed(found);
      steps.installed = await keptWhere(found);
      await found.page.close();
      await t.settled();
      const taken = await t.visit();
      steps.taken = await keptWhere(taken);
      await t.quiet();
      steps.quiet = await keptWhere(taken);
      assert.deepEqual(taken.errors, []);
      assert.ok((await keptNames(taken.page)).some((name) => name !== old), 'the new build did not take over');
      const gone = [...steps.first.keys()].filter((file) => !steps.quiet.has(file));
      assert.ok(steps.quiet.size >= steps.first.size, `${steps.quiet.size} files kept, of ${steps.first.size}; ` +
        `gone: ${gone.map((file) => `${file} (${storyOf(steps, file)})`).join('; ')}; the stores: ${storesOf(steps)}`);
      await t.playsOffline(taken);
    },
  },
  {
    // The install's fetch of the one file that changed gets no answer: the page that finds the new
    // build installing waits only while the install goes on, and plays on the build before; the
    // install gives up on the file in time, and the new build is taken at a later visit.
    name: 'a new build whose install gets no answer',
    async sees(t) {
      const changed = 'head/sd/atlas_menu.xml';
      const first = await t.visit();
      await t.quiet();
      const [old] = await keptNames(first.page);
      await first.page.close();
      await t.newBuild(changed);
      // The first visit fetched it: the next ask is the install's.
      t.host.misbehave = (ask) => (ask.file === changed && ask.count === 2 ? { silent: true } : null);
      const found = await t.visit();
      await found.poll('the install asks for the file that changed', () => t.host.counts.get(changed) === 2);
      await found.page.close();
      const stalled = await t.visit();
      await t.shot(stalled, 'played-on');
      assert.deepEqual(stalled.errors, []);
      await stalled.poll('the stalled install is over', async () => !(await registration(stalled)).installing, { timeout: 90_000 });
      await stalled.page.close();
      await t.settled();
      // Tried again, it installs; the visit after it finds takes it, and clears the build before away.
      for (let visits = 0; ; ++visits) {
        const again = await t.visit();
        const cleared = await again.poll('the build before is cleared away', async () => !(await keptNames(again.page).catch(() => [old])).includes(old))
          .catch((error) => (visits === 2 ? Promise.reject(error) : false));
        assert.deepEqual(again.errors, []);
        await again.page.close();
        if (cleared) break;
        await t.settled();
      }
    },
  },
  {
    name: 'a store slow to list what it holds, and a new build',
    async sees(t) {
      const first = await t.visit();
      await t.quiet();
      const [old] = await keptNames(first.page);
      await first.page.close();
      await t.newBuild('head/sd/atlas_menu.xml');
      t.host.misbehave = (ask) => (ask.file === 'worker.js' ? { bytes: listingHangsWorker(ask.folder) } : null);
      // Found, and installed meanwhile; the page may reload into it. Asked again where it is
      // reloading.
      const found = await t.visit({ to: null });
      const names = () => keptNames(found.page).catch(() => []);
      await found.poll('the new build is found', async () => (await names()).some((name) => name !== old));
      await found.poll('the new build is installed', async () => !(await registration(found)).installing);
      await found.page.close();
      await t.settled();
      // It takes over as the tab goes, and clears the build before's store away behind the title:
      // the next visit waits for none of that.
      const taken = await t.visit();
      assert.deepEqual(taken.errors, []);
      assert.deepEqual(await registration(taken), { installing: false, waiting: false }, 'the new build did not take over');
    },
  },
  {
    name: 'a host with validators, a long max-age and 304s, and a new build',
    host: { validators: true, maxAge: 31_536_000 },
    async sees(t) {
      const first = await t.visit();
      await t.toComic(first);
      await t.quiet();
      assert.deepEqual(first.errors, []);
      await first.page.close();
      const changed = 'head/sd/atlas_menu.xml';
      await t.newBuild(changed);
      const taken = await t.visitOfNewBuild();
      assert.deepEqual(taken.errors, []);
      assert.ok(await t.keeps(taken, changed, t.folder), `the new ${changed} is not kept`);
    },
  },
  {
    name: 'a deploy in place, file by file, the worker last',
    record: true,
    // A slow line, on which the title has not fetched the home's files ahead by the time of a tap.
    host: { misbehave: (ask) => (ask.range ? { delay: 3_000 } : null) },
    async sees(t) {
      await t.context.addInitScript(noteDescriptors);
      const game = await t.visit();
      // The descriptors that the page has not asked for are copied, and the worker that lists them
      // some seconds later; meanwhile the home waits for some of them.
      const later = t.notAsked();
      assert.ok(later.length > 0);
      const deployed = t.deploy(later, { workerAfter: 8_000 });
      await game.tapAway(taps.play, screens.title, { how: 'click' });
      await deployed;
      await game.poll('the page says that a new version is out', async () => /new version/.test(await t.said(game)));
      await t.shot(game, 'new-version');
      const given = await descriptorsGiven(game.page);
      assert.ok(given.length > 0, 'no descriptor was given');
      assert.deepEqual(given.filter((text) => text.includes('<!-- new -->')), []);
      await game.page.mouse.click(480, 270);
      await game.waitFor(screens.title, { timeout: kFirstLoad });
      await game.tapAway(taps.play, screens.title, { how: 'click' });
      await game.waitFor(screens.hall, { timeout: kFirstLoad });
    },
  },
  {
    // A host that changed a file's bytes, and no build of the site's: the page never shows it, and
    // once it has asked for it as long as a deploy takes, says that it is not the game's.
    name: 'a file changed on the host between its pieces, without a worker',
    noWorker: true,
    host: { validators: true, misbehave: afterFirstComicPiece((folder) => copyFile(otherComic, path.join(folder, kComic))) },
    async sees(t) {
      const game = await playedOnAsComicComes(t);
      await game.poll('the page says that the comic is not the game\'s', async () =>
        /atlas_comics\.webp is not the game's/.test(await t.said(game)), { timeout: 2 * kFirstLoad });
      await t.shot(game, 'not-the-games');
      const given = await game.page.evaluate(() => Promise.all(window.islesGivenPictures));
      assert.ok(!given.includes(sha256(await readFile(otherComic))), 'the changed comic was shown');
    },
  },
  {
    // No validator to send with the next pieces: only the build's own list tells the two apart.
    name: 'a deploy in place between the pieces of a file, without a worker or validators',
    noWorker: true,
    host: { misbehave: afterFirstComicPiece((folder) => deployComic(folder, { workerAfter: 4_000 })) },
    async sees(t) {
      // The page refuses the new build's comic, finds the build that the server now names, and says
      // that a new version is out; a tap plays it, whole.
      const game = await playedOnAsComicComes(t);
      await game.poll('the page says that a new version is out', async () => /new version/.test(await t.said(game)), { timeout: kFirstLoad });
      await t.shot(game, 'new-version');
      const shown = await game.page.evaluate(() => Promise.all(window.islesGivenPictures));
      assert.ok(!shown.includes(sha256(await readFile(otherComic))), 'the page of the build before showed the new comic');
      await game.page.mouse.click(480, 270);
      await game.waitFor(screens.title, { timeout: kFirstLoad });
      await t.toComic(game);
      await t.quiet();
      await t.shot(game, 'comic');
      // The comic was given whole, as the deploy left it: never joined of the two builds.
      const given = await game.page.evaluate(() => Promise.all(window.islesGivenPictures));
      assert.ok(given.includes(sha256(await readFile(otherComic))), 'the comic was not given as the deploy left it');
    },
  },
  {
    name: 'two tabs, and a new build',
    record: true,
    async sees(t) {
      const one = await t.visit();
      await t.quiet();
      // The second waits for the first, which holds the game.
      const two = await t.visit({ to: null });
      await two.poll('the second tab says that the game is open in the first', async () => /another tab/.test(await t.said(two)));
      // Every descriptor that the first has not fetched yet is another build's now.
      const later = t.notAsked();
      assert.ok(later.length > 0);
      await t.newBuild(...later);
      await one.tapAway(taps.play, screens.title, { how: 'click' });
      await one.poll('the first says that a new version is out', async () => /Tap to play the new version/.test(await t.said(one)));
      // Told so, it asks no more for the files of its build, which the worker would refuse, however
      // long the player reads.
      const refused = () => t.host.asked.filter((asked) => later.some((file) => asked.startsWith(`/isles/${file}`))).length;
      const asks = async () => {
        // What the new build's worker fetches as it installs is no ask of the tab's.
        await one.poll('the new build is installed', () => one.page.evaluate(async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting)));
        const [asked, said] = [refused(), one.errors.length];
        await sleep(kReading);
        return { asks: refused() - asked, errors: one.errors.slice(said) };
      };
      await t.shot(one, 'new-version');
      assert.deepEqual(await asks(), { asks: 0, errors: [] });
      await one.page.mouse.click(480, 270);
      await one.poll('the first says to close the other tab', async () => /Close the other tab/.test(await t.said(one)));
      await t.shot(one, 'close-the-other');
      assert.deepEqual(await asks(), { asks: 0, errors: [] });
      await two.page.close();
      await one.page.mouse.click(480, 270);
      await one.waitFor(screens.title, { timeout: kFirstLoad });
      // What the first said until now were the files that its build was refused.
      const from = one.errors.length;
      await one.tapAway(taps.play, screens.title, { how: 'click' });
      await one.waitFor(screens.hall, { timeout: kFirstLoad });
      assert.deepEqual(one.errors.slice(from), []);
    },
  },

  {
    // The worker and the page first, and then the rest one by one, as a deploy that copies in the
    // order of the names would: a first visit and a return visit opened meanwhile each play one
    // build whole, and never say that the network is gone. Rolled back as it came, the build before
    // plays again, whole.
    name: 'a deploy in the wrong order, a first and a return visit opened in it, and rolled back',
    timeout: 600_000,
    async sees(t) {
      await t.context.addInitScript(noteBuilds);
      const earlier = await t.visit();
      await t.quiet();
      assert.equal(await oneBuild(earlier), 'old');
      await earlier.page.close();
      const older = await copyOf(t.folder);
      const next = await nextBuild(t.folder);
      try {
        const newcomer = await t.otherBrowser();
        let from;
        const opened = await visitsInDeploy(t, next.folder, () => {
          from = t.host.asked.length;
          return Promise.all([visitInDeploy(t, newcomer), visitInDeploy(t, t.context)]);
        });
        // However many files were of no build meanwhile, the worker was asked for once a look, and
        // the looks came ever further apart.
        const looks = t.host.asked.slice(from).filter((asked) => asked.startsWith('/isles/worker.js')).length;
        assert.ok(looks <= 12, `the worker was asked for ${looks} times in the deploy`);
        for (const [index, game] of opened.entries()) {
          await t.shot(game, `in-the-deploy-${index}`);
          await playedOneBuildWhole(game);
        }
        await playsInBoth(t, 'new', newcomer);
        // Rolled back, in the same order, with a visit opened meanwhile.
        const during = await visitsInDeploy(t, older.copy, () => visitInDeploy(t, newcomer));
        await playedOneBuildWhole(during);
        await playsInBoth(t, 'old', newcomer);
      } finally {
        await older.done();
        await next.done();
      }
    },
  },
  {
    // As a host of single-page sites does: the page in the place of a file that it does not have.
    // A descriptor that the title waits for is said to be the host's, never the network's; a sound
    // so replaced is said as one that is missing is.
    name: 'a host that answers a missing file with its page',
    host: { pageForMissing: true },
    async sees(t) {
      const descriptor = 'head/sd/atlas_menu.xml';
      await rm(path.join(t.folder, descriptor));
      await t.context.addInitScript(noteBuilds);
      const game = await t.visit({ to: null });
      const said = () => game.page.evaluate(() => window.islesSaid);
      await game.poll(`the page names ${descriptor}`, async () => (await said()).some((text) => text.includes('atlas_menu.xml')), { timeout: kFirstLoad });
      await t.shot(game, 'descriptor');
      assert.deepEqual(await saidNetwork(game), []);
      await game.page.close();
    },
  },
  {
    // The game plays on without a sound that it cannot have, and names it.
    name: 'a host that answers a sound with its page, and another that it does not have',
    async sees(t) {
      const sounds = Object.keys(builtFiles).filter((file) => /^sounds\/sfx\/.*\.mp3$/.test(file)).slice(0, 2);
      const [paged, missing] = sounds;
      t.host.misbehave = (ask) => (ask.file === paged ? { page: true } : ask.file === missing ? { status: 404 } : null);
      await t.context.addInitScript(noteBuilds);
      const game = await t.visit();
      const warned = () => game.page.evaluate(() => window.islesWarned);
      for (const sound of sounds) {
        await game.poll(`the game names ${sound}`, async () => (await warned()).some((text) => text.includes(sound)), { timeout: kFirstLoad });
      }
      assert.deepEqual(await saidNetwork(game), []);
    },
  },
  {
    // A host that makes its ETag of the time and the length, the times fixed as a reproducible
    // build keeps them: the worker's length is the same in every build.
    name: 'validators that never change, and a new build',
    host: { validators: true, fixedTimes: true },
    async sees(t) {
      const first = await t.visit();
      await t.quiet();
      await first.page.close();
      const { length } = await readFile(path.join(t.folder, 'worker.js'));
      const changed = 'head/sd/atlas_menu.xml';
      await t.newBuild(changed);
      assert.equal((await readFile(path.join(t.folder, 'worker.js'))).length, length, 'the new worker is of another length');
      const taken = await t.visitOfNewBuild();
      assert.ok(await t.keeps(taken, changed, t.folder), `the new ${changed} is not kept`);
    },
  },
  {
    // A page of the site's own outside the game's folder, and one inside it that is no game: neither
    // holds the new build back, and the visit after it takes it without a word of another tab.
    name: 'other pages of the site open over a new build',
    async sees(t) {
      await writeFile(path.join(t.folder, 'notes.html'), '<!doctype html><title>Notes</title><p>Our notes.</p>\n');
      const first = await t.visit();
      await t.quiet();
      await first.page.close();
      const outside = await t.context.newPage();
      await outside.goto(new URL('/elsewhere', t.host.url).href);
      const inside = await t.context.newPage();
      await inside.goto(new URL('notes.html', t.host.url).href);
      const changed = 'head/sd/atlas_menu.xml';
      await t.newBuild(changed);
      const found = await t.visit();
      await t.installed(found);
      await found.page.close();
      // The other pages hold the build before's worker: the next visit asks the new one to take
      // over, which it does, as they are no game.
      await t.context.addInitScript(noteBuilds);
      const taken = await t.visit({ to: null });
      // Asked again where the page is reloading into it.
      await taken.poll('the new build has taken over', async () => {
        const { installing, waiting } = await registration(taken);
        return !installing && !waiting && (await t.keeps(taken, changed, t.folder).catch(() => false));
      }, { timeout: kFirstLoad });
      await taken.waitFor(screens.title, { timeout: kFirstLoad });
      const said = await taken.page.evaluate(() => window.islesSaid);
      assert.deepEqual(said.filter((text) => /another tab/.test(text)), []);
    },
  },
  {
    // Nothing that the browser fetched can be taken again from its own cache: the program comes
    // once all the same.
    name: 'a host that sends no-store and Vary: *',
    host: { noStore: true },
    async sees(t) {
      const first = await t.visit();
      await t.quiet();
      for (const file of ['ninety-isles.wasm.gz', 'ninety-isles.js.gz']) {
        const { length } = await readFile(path.join(t.folder, file));
        const when = t.host.asked.flatMap((asked, at) => (asked.startsWith(`/isles/${file}`) ? [`${at} of ${t.host.asked.length}`] : []));
        assert.equal(t.host.sent.get(file), length, `${file}: ${t.host.sent.get(file)} bytes sent for ${length}, asked at ${when.join(', ')}`);
      }
      await t.shot(first, 'title');
    },
  },
];

let browser;
let builtFiles;
before(async () => {
  ({ files: builtFiles } = JSON.parse(await readFile(path.join(site, 'build.json'), 'utf8')));
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await rm(otherFolder, { recursive: true, force: true });
});

/// The program and its script unpacked: the site's worker makes them, and the server has none.
const kUnpackedAsked = /^\/isles\/ninety-isles\.(wasm|js)( |$)/;

for (const one of cases) {
  test(one.name, { timeout: one.timeout ?? 240_000 }, async () => {
    const { copy, done } = await copyOf(site);
    const host = await hostileHost(copy, one.host);
    // With `record`, a realm that has just left its tutorial: Play goes to the home.
    const record = one.record && (await recordNow(path.join(root, 'web/test/one-win-away.json')));
    const context = await browser.newContext({
      viewport: { width: 960, height: 540 },
      ...(record ? { storageState: storageWith(host.url, record) } : {}),
      ...(one.noWorker ? { serviceWorkers: 'block' } : {}),
    });
    if (one.quota) {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(host.url).origin, quotaSize: one.quota });
    }
    const name = one.name.replace(/[^a-z0-9]+/gi, '-');
    const others = [];
    try {
      await one.sees({ host, context, folder: copy, name, ...helpers({ host, context, folder: copy, name, others }) });
      assert.deepEqual(host.asked.filter((asked) => kUnpackedAsked.test(asked)), [], 'the server was asked for what the worker unpacks');
    } catch (error) {
      // What the host was asked, to read beside the screenshots.
      await mkdir(path.join(shots, name), { recursive: true });
      await writeFile(path.join(shots, name, 'asked.txt'), `${host.asked.join('\n')}\n`);
      throw error;
    } finally {
      for (const other of others) await other.close();
      await context.close();
      await host.stop();
      await done();
    }
  });
}

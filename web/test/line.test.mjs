// The game's line holds behind a host and a network that misbehave, in headless Chromium: each case
// is a host in front of the plain server that answers some requests badly for a while, and what the
// player must see all the same. Each screen that a test looks at is kept in
// build/web/test-shots/line.
//
// ISLES_SITE names another site; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { stat } from 'node:fs/promises';
import { createServer, request as ask } from 'node:http';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';

import { serve } from '../serve.mjs';
import { shotsOf, site } from './built.mjs';
import { launchChromium } from './chromium.mjs';
import { Game, soundsLoaded } from './game.mjs';
import { screens, taps } from './screens.mjs';

const shots = shotsOf('line');

const kFirstLoad = 90_000;

/// A host in front of `target` that hands each request to `misbehave` first, which answers it
/// itself, and returns true, or lets it through. Every request is noted, with its range.
async function hostileHost(target, misbehave) {
  const log = [];
  const started = Date.now();
  const server = createServer((request, response) => {
    const entry = { path: new URL(request.url, 'http://host').pathname, range: request.headers.range, at: Date.now() - started };
    log.push(entry);
    if (misbehave(entry, request, response)) return;
    const headers = { ...request.headers };
    if (entry.stripRange) delete headers.range;
    const forward = ask(new URL(request.url, target), { method: request.method, headers }, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    forward.on('error', () => response.destroy());
    request.pipe(forward);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = new URL(target).pathname;
  return { server, log, url: `http://127.0.0.1:${server.address().port}${base}` };
}

/// Sends the head and half of the body, and breaks off: also where the whole body came from the
/// server in one go, as a small one does. An answer whose whole body had been written, and left
/// open, would hold every later request on its connection unanswered for good.
function cut(request, response, target) {
  const forward = ask(new URL(request.url, target), { headers: request.headers }, (answer) => {
    let left = Math.floor(Number(answer.headers['content-length']) / 2) || 0;
    response.writeHead(answer.statusCode, answer.headers);
    const breakOff = () => {
      answer.destroy();
      response.destroy();
    };
    if (left === 0) return response.write('', breakOff);
    answer.on('data', (chunk) => {
      if (left === 0) return;
      const part = chunk.subarray(0, left);
      left -= part.length;
      response.write(part, left === 0 ? breakOff : undefined);
    });
    answer.on('end', () => left > 0 && breakOff());
  });
  forward.end();
}

/// Within `seconds` of the first request that `match` takes.
function during(seconds) {
  let first = null;
  return (entry) => {
    first ??= entry.at;
    return entry.at - first < seconds * 1000;
  };
}

let browser;
let served;
before(async () => {
  served = await serve(site, { base: '/isles/' });
  browser = await launchChromium();
});
// A host that a failed case left open would keep the test's process alive for good.
const open_ = new Set();
afterEach(async () => {
  for (const close of open_) await close();
});
after(async () => {
  await browser?.close();
  served?.server.close();
  served?.server.closeAllConnections();
});

/// Opens the site behind a host that misbehaves as `misbehave` says, in a browser context with
/// these `options` besides.
async function open(name, misbehave, { init, ...options } = {}) {
  const host = await hostileHost(served.url, (entry, request, response) => misbehave(entry, request, response, served.url));
  const context = await browser.newContext({ viewport: { width: 960, height: 540 }, ...options });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const game = new Game(page, { shots: path.join(shots, name) });
  const close = async () => {
    open_.delete(close);
    await context.close();
    host.server.close();
    host.server.closeAllConnections();
  };
  open_.add(close);
  await page.goto(host.url);
  return { game, page, log: host.log, close };
}

const notice = (page) => page.evaluate(() => {
  const element = document.getElementById('notice');
  return element.hidden ? '' : element.textContent;
});

describe('the line behind a host that misbehaves', () => {
  test('a server that answers 500 for a picture of the title for a while is waited out, and said', { timeout: 180_000 }, async () => {
    // The server fails for at least a few seconds, and until the page has been seen to say so.
    const failing = during(6);
    let said = '';
    const { game, page, close } = await open('server-error', (entry, request, response) => {
      if (!/atlas_menu\./.test(entry.path) || (said && !failing(entry))) return false;
      response.writeHead(500, { 'Content-Type': 'text/plain' }).end('down');
      return true;
    });
    said = await game.poll('the page says the server could not send it', () => notice(page));
    assert.match(said, /^The server could not send head\/(sd|hd)\/atlas_menu\.(webp|xml): it answers 500\. Trying again…$/);
    await page.screenshot({ path: path.join(shots, 'server-error.png') });
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    assert.equal(await page.evaluate(() => Module.hasFailed()), false);
    assert.equal(await notice(page), '');
    await close();
  });

  // Every piece of a file fetched ahead meets the trouble for the first seconds after the title,
  // when no screen waits for anything: all of it comes by itself all the same, the music too.
  for (const [trouble, act] of [
    ['no answer', (request, response) => response.destroy()],
    ['a cut', (request, response, target) => cut(request, response, target)],
  ]) {
    test(`what comes ahead comes by itself after ${trouble}`, { timeout: 180_000 }, async () => {
      let titled = false;
      const troubled = during(5);
      const { game, page, close } = await open(`ahead-${trouble.replace(' ', '-')}`, (entry, request, response, target) => {
        if (!titled || !entry.range || !troubled(entry)) return false;
        act(request, response, target);
        return true;
      });
      await game.waitFor(screens.title, { timeout: kFirstLoad });
      titled = true;
      await game.poll('every sound has come', () => soundsLoaded(page), { timeout: kFirstLoad });
      assert.equal(await page.evaluate(() => Module.hasFailed()), false);
      await close();
    });
  }

  test('a piece ahead that stalls holds back no screen that waits for its file', { timeout: 180_000 }, async () => {
    // The first piece of the comic's picture is never answered: the comic, at the tap, comes all
    // the same.
    let stalled = null;
    const { game, page, log, close } = await open('stall', (entry) => {
      if (stalled || !entry.range || !/atlas_comics\.webp$/.test(entry.path)) return false;
      stalled = entry;
      return true;  // Neither answered nor closed.
    });
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    await game.poll('the comic has been asked for ahead', () => stalled);
    await game.click(taps.play);
    await game.waitFor(screens.comic, { timeout: kFirstLoad });
    await page.screenshot({ path: path.join(shots, 'stall-comic.png') });
    const comic = log.filter(({ path: asked }) => asked.endsWith('atlas_comics.webp'));
    assert.ok(comic.length >= 2, 'the stalled piece was asked for again');
    await close();
  });

  // Without the site's worker, which would break off a stalled answer of its own: the program's
  // patience ends the wait for the page's own answer for a first file, and for the build's list,
  // and each is asked for again.
  test('the page\'s answer for a first file that stalls is asked for again once the program has waited for it too long', { timeout: 180_000 }, async () => {
    let stalled = null;
    const { game, page, log, close } = await open('first-file-stall', (entry) => {
      if (stalled || entry.range || !/atlas_loader\.xml$/.test(entry.path)) return false;
      stalled = entry;
      return true;  // Neither answered nor closed.
    }, { serviceWorkers: 'block' });
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    assert.ok(stalled, 'the page asked for the loader\'s descriptor as a first file');
    assert.equal(log.filter(({ path: asked }) => asked.endsWith('atlas_loader.xml')).length, 2);
    assert.equal(await page.evaluate(() => Module.hasFailed()), false);
    await close();
  });

  test('a list of the build that stalls holds back no file that waits to be checked', { timeout: 180_000 }, async () => {
    // Files joined of pieces are checked against the list: the first ask for it gets no answer. A
    // page that holds its build's list reads none, so this one is a page that holds none, as a
    // page of a build before that did.
    const lists = [];
    const withoutItsList = () => Object.defineProperty(window, 'islesBuild', { value: null });
    const { game, page, close } = await open('list-stall', (entry) => {
      if (!entry.path.endsWith('/build.json')) return false;
      lists.push(entry);
      return lists.length === 1;
    }, { serviceWorkers: 'block', init: withoutItsList });
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    await game.poll('the list has been asked for', () => lists.length > 0, { timeout: kFirstLoad });
    await game.click(taps.play);
    await game.waitFor(screens.comic, { timeout: kFirstLoad });
    await game.poll('every sound has come', () => soundsLoaded(page), { timeout: kFirstLoad });
    assert.ok(lists.length >= 2, 'the list was asked for again');
    assert.equal(await page.evaluate(() => Module.hasFailed()), false);
    await close();
  });

  test('a picture fetched ahead stays ahead until a screen waits for it', { timeout: 180_000 }, async () => {
    // The comic's picture, which the title fetches ahead: its description comes first, and then the
    // picture too comes in pieces of its own size, one after the other, as what is ahead does. A
    // file that a screen waits for would be asked for whole, or to its end at once, ahead of the
    // sounds. Without the site's worker, which asks for a file whole where it took the page over
    // between its pieces.
    let tapped = false;
    const { game, page, log, close } = await open('picture-ahead', (entry) => {
      entry.tapped = tapped;
      return false;
    }, { serviceWorkers: 'block' });
    const { size } = await stat(path.join(site, 'head/sd/atlas_comics.webp'));
    const comic = () => log.filter((entry) => entry.path.endsWith('/head/sd/atlas_comics.webp') && !entry.tapped);
    const endOf = ({ range }) => /^bytes=\d+-(\d*)$/.exec(range ?? '')?.[1];
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    await game.poll('the comic has been asked for to its end', () => comic().some((entry) => !endOf(entry) || Number(endOf(entry)) >= size - 1), { timeout: kFirstLoad });
    const asked = comic().map(({ range }) => range ?? 'whole');
    assert.deepEqual(asked.filter((range) => !/^bytes=\d+-\d+$/.test(range)), [], `the comic was asked for as ${asked.join(', ')}`);
    tapped = true;
    await game.click(taps.play);
    await game.waitFor(screens.comic, { timeout: kFirstLoad });
    assert.equal(await page.evaluate(() => Module.hasFailed()), false);
    await close();
  });

  test('behind a host without ranges, what comes ahead comes whole and the game plays', { timeout: 180_000 }, async () => {
    const { game, page, log, close } = await open('no-ranges', (entry) => {
      entry.stripRange = true;
      return false;
    });
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    await game.click(taps.play);
    await game.waitFor(screens.comic, { timeout: kFirstLoad });
    await game.poll('every sound has come', () => soundsLoaded(page), { timeout: kFirstLoad });
    await page.screenshot({ path: path.join(shots, 'no-ranges-comic.png') });
    // The first answers show that the host has no ranges: after them, each file is asked for whole,
    // and none comes twice but for what a screen broke off.
    const ranged = log.filter(({ range }) => range);
    assert.ok(ranged.length <= 2, `${ranged.length} requests asked for a range: ${ranged.map(({ path: p }) => p).join(', ')}`);
    assert.equal(await page.evaluate(() => Module.hasFailed()), false);
    await close();
  });
});

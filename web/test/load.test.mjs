// How the web edition loads, in headless Chromium: the title before the sounds, a page that is
// never blank on the way, words for a file that is slow in coming, a canvas with no more pixels
// than the art, and a phone that is held upright. Each screen that a test looks at is kept in
// build/web/test-shots/load.
//
// ISLES_SITE names another site; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { describe, test } from 'node:test';

import { shotsOf, site } from './built.mjs';
import { Game, soundsLoaded } from './game.mjs';
import { decodePng } from './png.mjs';
import { screens } from './screens.mjs';
import { siteInBrowser } from './site.mjs';

const shots = shotsOf('load');

const kFirstLoad = 60_000;
const kPhone = { width: 844, height: 390 };

const held = siteInBrowser(site, { shots });

/// A tab on the site, whose requests `route` may answer first.
async function open(name, { viewport = { width: 960, height: 540 }, phone = false, route } = {}) {
  const context = await held.browser.newContext({
    viewport,
    ...(phone ? { deviceScaleFactor: 3, isMobile: true, hasTouch: true } : {}),
  });
  if (route) await context.route(route.match, route.answer);
  const page = await context.newPage();
  const game = new Game(page, { shots: path.join(shots, name) });
  await page.goto(held.served.url);
  return { game, page, context };
}

/// Holds back every request that `match` takes until `release` is called.
function holdBack(match) {
  const waiting = [];
  let released = false;
  return {
    match,
    answer: (route) => (released ? route.continue() : waiting.push(route)),
    release: async () => {
      released = true;
      await Promise.all(waiting.splice(0).map((route) => route.continue()));
    },
    get count() {
      return waiting.length;
    },
    /// The names of the files held back, in the order that they were asked for.
    get names() {
      return waiting.map((route) => new URL(route.request().url()).pathname.split('/').pop());
    },
  };
}

/// The screens' patches are placed for 16:9; on another shape the title has come once its sounds
/// have, which they do only after it.
const afterTheTitle = (game) =>
  game.poll('the title has come, and its sounds after it', () => soundsLoaded(game.page), { timeout: kFirstLoad });

/// The share of the page's pixels in a band of its height that are lit.
function litShare(png, top, bottom) {
  const image = decodePng(png);
  let lit = 0;
  let all = 0;
  for (let y = Math.floor(image.height * top); y < image.height * bottom; y += 2) {
    for (let x = 0; x < image.width; x += 2) {
      const [r, g, b] = image.at(x, y);
      lit += r + g + b > 150 ? 1 : 0;
      all += 1;
    }
  }
  return lit / all;
}

test('the title comes while every sound is held back, and the sounds load once they are let go', { timeout: 120_000 }, async () => {
  const sounds = holdBack('**/*.mp3');
  const { game, page, context } = await open('sounds-held', { route: sounds });
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  await page.screenshot({ path: path.join(shots, 'title-without-sounds.png') });
  assert.equal(await soundsLoaded(page), false);
  // The click of play and the comic's effect alone are asked for first, two at a time, as the
  // comic opens with its effect; the title's music and the rest wait for them.
  assert.deepEqual(sounds.names, ['click.mp3', 'Comics.mp3']);
  await sounds.release();
  await game.poll('every sound has loaded', () => soundsLoaded(page), { timeout: kFirstLoad });
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the page is never blank before the loader, which asks for all that it needs at once', { timeout: 120_000 }, async () => {
  // The loader's pictures and the fonts come late, so that the page has to wait for them: for a
  // while, and until the page has been looked at a few times, which a busy machine makes slow.
  const kLooksWhileWaiting = 4;
  let looks = 0;
  let lookedEnough;
  const looked = new Promise((resolve) => (lookedEnough = resolve));
  const asked = [];
  const route = {
    match: /atlas_loader|atlas_dark|fonts\/font/,
    answer: async (request) => {
      asked.push(Date.now());
      await Promise.all([sleep(1_500), looked]);
      await request.continue();
    },
  };
  const { game, page, context } = await open('never-blank', { route });
  let blank = 0;
  for (const deadline = Date.now() + kFirstLoad; Date.now() < deadline; ) {
    const covered = await page.evaluate(() => !document.getElementById('cover').hidden);
    const look = await game.look();
    if (Game.shows(look, screens.title)) break;
    if (!covered && litShare(look.png, 0, 1) < 0.01) {
      blank += 1;
      await page.screenshot({ path: path.join(shots, `blank-${blank}.png`) });
    }
    looks += 1;
    if (looks === kLooksWhileWaiting) lookedEnough();
    await sleep(100);
  }
  assert.ok(looks > kLooksWhileWaiting, `only ${looks} looks before the title`);
  assert.equal(blank, 0, 'the page showed a blank canvas');
  // The fonts' two pictures, and the two atlases of the loader with their descriptors, at once.
  assert.equal(asked.length, 6);
  assert.ok(Math.max(...asked) - Math.min(...asked) < 500, 'the loader asked for its files one after another');
  await context.close();
});

test('the page asks for what the loader and the title show beside the program, and the program takes each of it', { timeout: 180_000 }, async () => {
  for (const [viewport, tier] of [[{ width: 1280, height: 720 }, 'hd'], [{ width: 960, height: 540 }, 'sd']]) {
    const { game, page, context } = await open(`first-files-${tier}`, { viewport });
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    // As the page's timeline marks each as it asks for it, and as the program takes it.
    const { asked, left } = await page.evaluate(() => {
      const marked = (name) => performance.getEntriesByName(`ninety-isles: first file ${name}`, 'mark').map(({ detail }) => detail);
      const taken = new Set(marked('taken'));
      return { asked: marked('asked'), left: marked('asked').filter((name) => !taken.has(name)) };
    });
    assert.equal(asked.length, 10, asked.join(', '));
    assert.ok(asked.every((name) => name.startsWith('fonts/') || name.startsWith(`head/${tier}/`)), asked.join(', '));
    assert.deepEqual(left, [], 'asked for as a first file and never taken');
    assert.deepEqual(game.errors, []);  // Nothing fetched twice.
    await context.close();
  }
});

test('a picture that is slow in coming is said to be on a slow connection', { timeout: 120_000 }, async () => {
  const slow = holdBack('**/atlas_menu.webp');
  const { game, page, context } = await open('slow-file', { route: slow });
  await game.poll('the title\'s picture is asked for', () => slow.count === 1, { timeout: kFirstLoad });
  await sleep(1_500);
  const early = await page.screenshot({ path: path.join(shots, 'loading.png') });
  // The words at the foot of the loader grow from "loading..." to the longer sentence, after four
  // seconds of the game's frames, which a busy computer draws more slowly.
  const words = (png) => litShare(png, 0.89, 0.97);
  let late = early;
  for (const deadline = Date.now() + 20_000; words(late) <= 2 * words(early) && Date.now() < deadline; ) {
    await sleep(500);
    late = await page.screenshot({ path: path.join(shots, 'slow-connection.png') });
  }
  assert.ok(words(late) > 2 * words(early), `the loader's words did not change: ${words(early)}, ${words(late)}`);
  await slow.release();
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  await context.close();
});

describe('the canvas has no more pixels than the art', () => {
  for (const [name, viewport, phone, expected] of [
    ['a phone at density 3', kPhone, true, { width: 2078, height: 960 }],
    ['a window 2400 by 1080', { width: 2400, height: 1080 }, false, { width: 2133, height: 960 }],
    ['a window of 1280 by 720', { width: 1280, height: 720 }, false, { width: 1280, height: 720 }],
    ['an sd window of 960 by 540', { width: 960, height: 540 }, false, { width: 853, height: 480 }],
  ]) {
    test(name, { timeout: 120_000 }, async () => {
      const { game, page, context } = await open(`pixels-${viewport.width}`, { viewport, phone });
      await afterTheTitle(game);
      const size = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
      assert.deepEqual(size, expected);
      await page.screenshot({ path: path.join(shots, `title-${viewport.width}.png`) });
      await context.close();
    });
  }
});

test('a phone held upright is asked to be turned, and the game starts once it is', { timeout: 120_000 }, async () => {
  const upright = { width: kPhone.height, height: kPhone.width };
  const { game, page, context } = await open('upright', { viewport: upright, phone: true });
  await sleep(3_000);
  await page.screenshot({ path: path.join(shots, 'upright.png') });
  assert.equal(await page.locator('#turn').isVisible(), true);
  // A canvas that the game has not sized yet has the browser's own size.
  const unsized = await page.evaluate(() => Module.canvas.width === 300 && Module.canvas.height === 150);
  assert.equal(unsized, true, 'the game started upright');
  await page.setViewportSize(kPhone);
  await afterTheTitle(game);
  assert.equal(await page.locator('#turn').isVisible(), false);
  await page.screenshot({ path: path.join(shots, 'turned.png') });
  const size = await page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height }));
  assert.deepEqual(size, { width: 2078, height: 960 });
  // Turned upright again, the game stands behind the request.
  await page.setViewportSize(upright);
  await sleep(500);
  assert.equal(await page.locator('#turn').isVisible(), true);
  await page.screenshot({ path: path.join(shots, 'upright-again.png') });
  await context.close();
});

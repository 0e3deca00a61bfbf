// The built site, played in headless Chromium from a plain static server under a sub-path: a new
// game by touch, and a voyage by mouse whose capture outlasts a reload. Any error that the page
// shows in its console fails the test, and so does a file fetched twice in one visit.
//
// ISLES_SITE names another site; ISLES_SHOTS, a folder for a screenshot of every step;
// CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { rm } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { root, site } from './built.mjs';
import { Game, recordNow, storageWith } from './game.mjs';
import { screens, taps } from './screens.mjs';
import { siteInBrowser } from './site.mjs';

const shots = process.env.ISLES_SHOTS ?? path.join(root, 'build/web/test-shots');

/// The first visit loads the program itself; a fight plays out in real time.
const kFirstLoad = 60_000;
const kLongestFight = 120_000;

const held = siteInBrowser(site);

/// Runs in the page before its scripts: notes each request for a drawing context of the game's
/// canvas, with what it asked for, what it got, and whether that is the context that the first
/// request made.
function noteDrawingRequests() {
  const requests = [];
  window.drawingRequests = requests;
  let first;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, asked, ...rest) {
    const made = getContext.call(this, kind, asked, ...rest);
    if (this.id === 'canvas') {
      first ??= made;
      const got = made?.getContextAttributes();
      const kept = (from) => from && Object.fromEntries(['alpha', 'depth', 'stencil', 'antialias']
        .filter((key) => key in from).map((key) => [key, from[key]]));
      // Emscripten asks with the version of WebGL among the browser's own attributes.
      requests.push({ kind, asked: kept(asked ?? {}), got: kept(got), same: made === first, program: 'majorVersion' in (asked ?? {}) });
    }
    return made;
  };
}

async function open(name, options, init) {
  await rm(path.join(shots, name), { recursive: true, force: true });
  const context = await held.browser.newContext(options);
  if (init) await context.addInitScript(init);
  const game = new Game(await context.newPage(), {
    shots: path.join(shots, name),
    everyStep: Boolean(process.env.ISLES_SHOTS),
  });
  await game.page.goto(held.served.url);
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  return game;
}

test('a new game goes by touch from the title through the comic to the hall', { timeout: 180_000 }, async () => {
  const game = await open('new-game', {
    viewport: { width: 960, height: 540 },
    deviceScaleFactor: 2,
    hasTouch: true,
  }, noteDrawingRequests);
  // The page makes the program's drawing context ahead, and the program draws on that very one,
  // with all that it asks of it.
  const requests = await game.page.evaluate(() => window.drawingRequests);
  const program = requests.filter(({ program: own }) => own);
  assert.equal(program.length, 1, JSON.stringify(requests));
  assert.ok(requests.length > 1 && !requests[0].program, JSON.stringify(requests));
  for (const { kind, asked, got, same } of requests) {
    assert.equal(kind, 'webgl');
    assert.ok(same);
    assert.deepEqual(got, { ...got, ...asked });
  }
  await game.tapAway(taps.play, screens.title);
  await game.waitFor(screens.comic);
  await game.tapAway(taps.anywhere, screens.comic);
  await game.waitFor(screens.firstLesson);
  assert.deepEqual(game.errors, []);
  await game.page.context().close();
});

test('a voyage won by mouse is kept over a reload', { timeout: 300_000 }, async () => {
  // A realm past its tutorial, with a strong crew on deck and food for the fare: one win from
  // taking its first island.
  const record = await recordNow(new URL('one-win-away.json', import.meta.url));
  const game = await open('voyage', {
    viewport: { width: 1280, height: 720 },
    storageState: storageWith(held.served.url, record),
  });
  const how = 'click';
  const goToFirstRegion = async () => {
    await game.tapAway(taps.play, screens.title, { how });
    await game.waitFor(screens.hall);
    await game.tapAway(taps.firstRegion, screens.hall, { how });
  };

  await goToFirstRegion();
  await game.waitFor(screens.region);
  await game.click(taps.firstPort);
  await game.waitFor(screens.portChosen);
  await game.tapAway(taps.sail, screens.portChosen, { how });
  await game.waitFor(screens.departure);
  await game.tapAway([taps.fillDeck, taps.fare], screens.departure, { how });
  await game.waitFor(screens.victory, { timeout: kLongestFight });
  await game.tapAway(taps.onward, screens.victory, { how });
  await game.waitFor(screens.firstIslandTaken);
  await game.poll('the capture is stored', async () => (await game.storedRecord())?.isle1_1 === 1);

  await game.page.reload();
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  await goToFirstRegion();
  await game.waitFor(screens.firstIslandTaken);
  const kept = await game.storedRecord();
  assert.equal(kept.isle1_1, 1);
  assert.equal(kept.capturedIslands, 1);
  assert.deepEqual(game.errors, []);
  await game.page.context().close();
});

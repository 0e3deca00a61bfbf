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
import { fileURLToPath } from 'node:url';

import { Game, recordNow, storageWith } from './game.mjs';
import { screens, taps } from './screens.mjs';
import { siteInBrowser } from './site.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ISLES_SITE ?? path.join(root, 'build/web/site');
const shots = process.env.ISLES_SHOTS ?? path.join(root, 'build/web/test-shots');

/// The first visit loads the program itself; a fight plays out in real time.
const kFirstLoad = 60_000;
const kLongestFight = 120_000;

const held = siteInBrowser(site);

async function open(name, options) {
  await rm(path.join(shots, name), { recursive: true, force: true });
  const context = await held.browser.newContext(options);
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
  });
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

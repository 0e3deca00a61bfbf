// The way to the heaviest fight in a browser tab, for the benchmarks: a record that sets it up,
// the title, the hall, the fourth region and the departure, by the taps that a player would make.

import { Game, recordNow, storageWith } from '../web/test/game.mjs';
import { screens, taps } from '../web/test/screens.mjs';

export const kViewport = { width: 1280, height: 720 };

/// The heaviest fight as a record can set it: 30 vikings whose skills reload in five seconds and a
/// boat of endless charges, against a riot that fills the enemies' grid on an island of mages,
/// gunners and trolls. The record cannot give the enemies endless health, so the vikings strike
/// for nothing and only the skills wear the enemies down: the first fight lasts about as long as
/// it is measured.
export const fight = {
  region: { x: 447, y: 121 },
  port: { x: 564, y: 294 },
  /// Every skill button of the vikings and of the boat.
  skills: [
    ...[226, 306, 386, 466, 546, 626].map((x) => ({ x, y: 430 })),
    ...[80, 150, 220, 290, 360, 430].map((y) => ({ x: 40, y })),
    { x: 815, y: 444 },
    { x: 815, y: 374 },
  ],
  screens: {
    region: { name: 'fourth-region', probes: [
      { at: { x: 300, y: 300 }, colour: [45, 106, 161] },
      { at: { x: 133, y: 400 }, colour: [36, 90, 148] },
    ] },
    portChosen: { name: 'riot-chosen', probes: [
      { at: { x: 300, y: 300 }, colour: [45, 106, 161] },
      { at: { x: 100, y: 133 }, colour: [194, 58, 46] },
    ] },
    battle: { name: 'battle', probes: [{ at: { x: 520, y: 57 }, colour: [37, 24, 17] }] },
  },
};

const how = 'click';

/// A tab of its own on the title, with the fight's record stored.
export async function openTitle(browser, url, shots) {
  const record = await recordNow(new URL('heaviest-fight.json', import.meta.url));
  const context = await browser.newContext({ viewport: kViewport, storageState: storageWith(url, record) });
  const game = new Game(await context.newPage(), shots);
  await game.page.goto(url);
  await game.waitFor(screens.title, { timeout: 120_000 });
  return { context, game };
}

export async function titleToHall(game) {
  await game.tapAway(taps.play, screens.title, { how });
  await game.waitFor(screens.hall);
}

export async function hallToFight(game) {
  await game.tapAway(fight.region, screens.hall, { how });
  await game.waitFor(fight.screens.region);
  await game.click(fight.port);
  await game.waitFor(fight.screens.portChosen);
  await game.tapAway(taps.sail, fight.screens.portChosen, { how });
  await game.waitFor(screens.departure);
  await game.tapAway([taps.fillDeck, taps.fare], screens.departure, { how });
  await game.waitFor(fight.screens.battle);
}

/// The fight, just begun.
export async function openFight(browser, url, shots) {
  const opened = await openTitle(browser, url, shots);
  await titleToHall(opened.game);
  await hallToFight(opened.game);
  return opened;
}

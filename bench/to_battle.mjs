// The way of a game under way (`web/test/one-win-away.json`) from the title into a battle, as the
// benches walk it: through the hall, the first region and its first port's departure.

import { setTimeout as sleep } from 'node:timers/promises';

import { screens, taps } from '../web/test/screens.mjs';

/// The bar at the top of a battle.
export const kBattle = { name: 'battle', probes: [{ at: { x: 520, y: 57 }, colour: [37, 24, 17] }] };
/// How long a screen whose pictures have not all come is waited for.
const kScreenComes = 60_000;

/// From the title into the first region's battle. `shown` is called with each screen's name as it
/// shows (the hall, the region, the departure and the battle), and may linger there; and with
/// 'fare' as the fare is tapped, which sails.
export async function toFirstBattle(game, shown = async () => {}) {
  const how = 'click';
  await game.tapAway(taps.play, screens.title, { how });
  await game.waitFor(screens.hall, { timeout: kScreenComes });
  await shown('hall');
  await game.tapAway(taps.firstRegion, screens.hall, { how });
  await game.waitFor(screens.region, { timeout: kScreenComes });
  await shown('region');
  await game.click(taps.firstPort);
  await game.waitFor(screens.portChosen);
  await game.tapAway(taps.sail, screens.portChosen, { how });
  await game.waitFor(screens.departure, { timeout: kScreenComes });
  await shown('departure');
  for (let tries = 0; ; ++tries) {
    await game.click(taps.fillDeck);
    await sleep(1_500);  // The crew walks on deck.
    await shown('fare');
    await game.click(taps.fare);
    if ((await game.lookFor(kBattle, 10_000)).shown) break;
    if (tries === 5) throw new Error(`the battle never began${game.errorNote()}`);
  }
  await shown('battle');
}

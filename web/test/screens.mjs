// What the test looks for and where it taps, in the stage's units on a 16:9 screen (853 × 480). A
// screen is known by a few flat patches of its pictures that no other screen in the test has there.

/// The width of the stage that the places below are placed on.
export const kPlacedWide = (480 * 16) / 9;

/// A place on a wider stage, such as a phone's: what stands in the middle moves with the middle,
/// and what is placed from the right side stays.
export const centred = (point, stage) =>
  point.x < 0 ? point : { ...point, x: point.x + (stage.width - kPlacedWide) / 2 };

export const screens = {
  title: [
    [373, 400, [142, 199, 109]], // the play button's green
    [30, 10, [34, 40, 90]], // the night sky
  ],
  comic: [
    [426, 300, [21, 29, 49]], // the dark page
    [-100, 300, [16, 20, 35]],
    [600, 67, [180, 223, 236]], // the sky of the first panel, once it has faded in
  ],
  /// The hall, with the first lesson of the tutorial on its board.
  firstLesson: [
    [426, 300, [102, 70, 48]], // the chart on the table
    [385, 160, [41, 25, 14]], // the board of the hint
    [580, 130, [42, 26, 16]],
  ],
  hall: [
    [426, 300, [102, 70, 48]],
    [133, 400, [88, 52, 24]], // the table's wood
  ],
  region: [
    [300, 300, [47, 140, 188]], // the sea
    [133, 400, [40, 127, 178]],
  ],
  portChosen: [
    [300, 300, [47, 140, 188]],
    [100, 133, [194, 58, 46]], // the ribbon with the island's name
  ],
  /// Only the buttons, which stay still while the ship rocks.
  departure: [
    [40, 22, [113, 175, 98]], // the button back
    [55, 45, [239, 229, 201]],
    [403, 400, [119, 75, 40]], // the board of the crew's count
    [447, 400, [121, 77, 41]],
  ],
  victory: [
    [400, 370, [76, 154, 58]], // the button onward
    [400, 160, [34, 20, 12]], // the board of the spoils
  ],
  /// The first region, whose first island bears no shield: it is ours.
  firstIslandTaken: [
    [300, 300, [47, 140, 188]],
    [763, 105, [147, 166, 89]], // grass where the shield was
    [779, 105, [147, 166, 89]],
    [775, 112, [147, 166, 89]],
  ],
};

for (const [name, probes] of Object.entries(screens)) {
  screens[name] = { name, probes: probes.map(([x, y, colour]) => ({ at: { x, y }, colour })) };
}

/// The contrary of a screen: shown as soon as any of its probes fails.
export function leaving(screen) {
  return { name: `leaving-${screen.name}`, probes: screen.probes, negated: true };
}

export const taps = {
  play: { x: 426, y: 412 },
  anywhere: { x: 426, y: 240 },
  firstRegion: { x: 443, y: 237 },
  firstPort: { x: 771, y: 126 },
  sail: { x: 48, y: 312 },
  fillDeck: { x: 481, y: 436 },
  fare: { x: 798, y: 250 },
  onward: { x: 426, y: 370 },
};

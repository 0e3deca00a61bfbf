// The device under the game, in headless Chromium: the record in the page's storage, a hidden page
// as the background, a screen that the browser takes away, the sound, the title's links, a second
// tab, and what the page says when the game cannot go on. Each screen that a test looks at is kept
// in build/web/test-shots/device.
//
// ISLES_SITE names another site; CHROMIUM, another browser.
// Labels: saving

import assert from 'node:assert/strict';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { describe, test } from 'node:test';

import { shotsOf, site } from './built.mjs';
import { launchChromium } from './chromium.mjs';
import { Game, kRecordKey, recordNow } from './game.mjs';
import { screens, taps } from './screens.mjs';
import { siteInBrowser } from './site.mjs';

const shots = shotsOf('device');

const kFirstLoad = 60_000;
const kPreviousKey = 'ninety-isles/record.previous.json';
/// The title's links in the web edition: the store page and the account service.
const kLinks = [
  { x: -85, y: 327 },
  { x: -66, y: 448 },
];

/// Lets a test hide the page and show it again, as a switch of tabs does.
function hidablePage() {
  let hidden = false;
  Object.defineProperty(Document.prototype, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible') });
  Object.defineProperty(Document.prototype, 'hidden', { get: () => hidden });
  window.setPageHidden = (value) => {
    hidden = value;
    document.dispatchEvent(new Event('visibilitychange'));
  };
}

/// Fills the page's storage to the last few characters, so that the record is refused for want of
/// room.
function fillStorage() {
  let chunk = 'x'.repeat(1 << 20);
  for (let i = 0; chunk.length >= 16; ++i) {
    try {
      localStorage.setItem(`filler-${i}`, chunk);
    } catch {
      chunk = chunk.slice(chunk.length / 2);
    }
  }
}

const held = siteInBrowser(site, { shots });

/// A tab on the site, with these keys in its storage and these scripts run before the page's.
async function open(name, { keys = {}, scripts = [], touch = false, context } = {}) {
  context ??= await held.browser.newContext({
    viewport: { width: 960, height: 540 },
    hasTouch: touch,
    storageState: {
      cookies: [],
      origins: [{ origin: new URL(held.served.url).origin, localStorage: Object.entries(keys).map(([n, value]) => ({ name: n, value })) }],
    },
  });
  for (const script of [hidablePage, ...scripts]) await context.addInitScript(script);
  const page = await context.newPage();
  const game = new Game(page, { shots: path.join(shots, name) });
  game.warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'warning') game.warnings.push(message.text());
  });
  await page.goto(held.served.url);
  return game;
}

async function openToTitle(name, options) {
  const game = await open(name, options);
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  return game;
}

async function shot(game, name) {
  await game.page.screenshot({ path: path.join(shots, `${name}.png`) });
}

async function setHidden(game, hidden) {
  await game.page.evaluate((value) => window.setPageHidden(value), hidden);
}

const stored = (game, key) => game.page.evaluate((k) => localStorage.getItem(k), key);

async function toComic(game, how = 'tap') {
  await game.tapAway(taps.play, screens.title, { how });
  await game.waitFor(screens.comic);
}

describe('the record', () => {
  test('a hidden page saves; a click beside it is no background', { timeout: 120_000 }, async () => {
    const game = await openToTitle('hidden');
    // The window's focus is lost, but the page is seen: the game still hears taps.
    await game.page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await toComic(game, 'click');
    assert.equal(await stored(game, kRecordKey), null, 'a new game is not saved before it must be');
    await setHidden(game, true);
    const record = JSON.parse(await stored(game, kRecordKey));
    assert.equal(record.game_ex, 1);
    assert.equal(record.tutoAllEnded, 1);
    await setHidden(game, false);
    await game.tapAway(taps.anywhere, screens.comic, { how: 'click' });
    await game.waitFor(screens.firstLesson);
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });

  test('leaving the page saves', { timeout: 120_000 }, async () => {
    const game = await openToTitle('left');
    await toComic(game, 'click');
    assert.equal(await stored(game, kRecordKey), null);
    await game.page.goto('about:blank');
    await game.page.goto(held.served.url);
    assert.equal(JSON.parse(await stored(game, kRecordKey)).game_ex, 1);
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });

  /// A record as the game writes it, with gold that no new game has.
  async function writtenRecord(name) {
    const source = await openToTitle(name);
    await toComic(source, 'click');
    await setHidden(source, true);
    const record = { ...JSON.parse(await stored(source, kRecordKey)), res1: 123 };
    await source.page.context().close();
    return record;
  }

  test('a damaged stored record is kept aside, and its previous copy plays on', { timeout: 180_000 }, async () => {
    const previous = await writtenRecord('damaged-source');
    const damage = '{"game_ex": 1, "res1": ';
    const keys = { [kRecordKey]: damage, [kPreviousKey]: JSON.stringify(previous) };
    const game = await openToTitle('damaged', { keys });
    assert.equal(await stored(game, 'ninety-isles/record.damaged-1.json'), damage);
    assert.equal(await stored(game, kRecordKey), null);
    assert.ok(game.warnings.some((line) => line.includes('record.json is damaged')), game.warnings.join('\n'));
    await setHidden(game, true);
    assert.equal(JSON.parse(await stored(game, kRecordKey)).res1, 123);

    game.warnings.length = 0;
    await game.page.reload();
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    assert.deepEqual(game.warnings.filter((line) => line.includes('damaged')), []);
    assert.equal(await stored(game, 'ninety-isles/record.damaged-2.json'), null);
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });

  test('the keys of a later build are kept and written back as they were', { timeout: 180_000 }, async () => {
    const later = { longship_sails: 3, isle1_1_banner: 0.25 };
    const record = { ...(await recordNow(new URL('one-win-away.json', import.meta.url))), ...later };
    const game = await openToTitle('later-build', { keys: { [kRecordKey]: JSON.stringify(record) } });
    await game.tapAway(taps.play, screens.title, { how: 'click' });
    await game.waitFor(screens.hall);
    await setHidden(game, true);
    const saved = JSON.parse(await stored(game, kRecordKey));
    assert.deepEqual({ longship_sails: saved.longship_sails, isle1_1_banner: saved.isle1_1_banner }, later);
    assert.equal(await stored(game, 'ninety-isles/record.damaged-1.json'), null);
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });

  test('a large damaged record on a storage that is all but full gives way to the record', { timeout: 180_000 }, async () => {
    const previous = await writtenRecord('brim-source');
    const damage = `{"game_ex": 1, "res1": ${'9'.repeat(400_000)}`;
    const keys = { [kRecordKey]: damage, [kPreviousKey]: JSON.stringify(previous) };
    // Filled to the last character but for the room of one small key: enough to move the damage
    // aside, not to copy it, and too little for the record beside it.
    const fill = () => {
      if (localStorage.getItem('filler-spare') === null && localStorage.getItem('filler-0') !== null) return;
      localStorage.setItem('filler-spare', 'x'.repeat(64));
      let chunk = 'x'.repeat(1 << 20);
      for (let i = 0; chunk.length > 0; ++i) {
        try {
          localStorage.setItem(`filler-${i}`, chunk);
        } catch {
          chunk = chunk.slice(Math.ceil(chunk.length / 2));
        }
      }
      localStorage.removeItem('filler-spare');
    };
    const game = await openToTitle('brim', { keys, scripts: [fill] });
    const keptAside = (await stored(game, 'ninety-isles/record.damaged-1.json')) === damage;
    assert.ok(keptAside, game.warnings.join('\n'));
    assert.equal(await stored(game, kRecordKey), null);
    await setHidden(game, true);
    assert.equal(JSON.parse(await stored(game, kRecordKey)).res1, 123, game.warnings.join('\n'));
    assert.equal(await stored(game, 'ninety-isles/record.damaged-1.json'), null);
    assert.ok(game.warnings.some((line) => line.includes('record.damaged-1.json is dropped to make room')));
    assert.ok(!game.warnings.some((line) => line.includes('cannot save')), game.warnings.join('\n'));
    await setHidden(game, false);
    await shot(game, 'brim');

    game.warnings.length = 0;
    await game.page.reload();
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    assert.deepEqual(game.warnings.filter((line) => line.includes('warning:')), []);
    assert.equal(JSON.parse(await stored(game, kRecordKey)).res1, 123);
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });

  // Each refuses every write: the game plays on, and says across its top that it cannot save.
  const refusals = [
    { name: 'full', says: 'the browser has no more room for this page', script: fillStorage },
    {
      name: 'forbidden',
      says: 'the browser lets this page keep nothing',
      script: () => {
        Object.defineProperty(window, 'localStorage', {
          get: () => {
            throw new DOMException('Access is denied for this document.', 'SecurityError');
          },
        });
      },
    },
  ];
  for (const { name, says, script } of refusals) {
    test(`storage that is ${name}: the game plays on and says that it cannot save`, { timeout: 120_000 }, async () => {
      const game = await openToTitle(`storage-${name}`, { scripts: [script], touch: true });
      await toComic(game);
      await setHidden(game, true);
      await setHidden(game, false);
      const warning = `cannot save record.json: ${says}`;
      assert.ok(game.warnings.some((line) => line.includes(warning)), game.warnings.join('\n'));
      // The line across the top of the game.
      await game.poll('the line shows', async () => Game.shows(await game.look(), cannotSave));
      await shot(game, `storage-${name}`);
      await game.tapAway(taps.anywhere, screens.comic);
      await game.waitFor(screens.firstLesson);
      assert.deepEqual(game.errors, []);
      await game.page.context().close();
    });
  }
});

/// The dark strip across the top that says a save failed, over the comic's lighter sky.
const cannotSave = {
  name: 'cannot-save',
  probes: [
    { at: { x: 8, y: 3 }, colour: [20, 20, 20] },
    { at: { x: -8, y: 3 }, colour: [20, 20, 20] },
  ],
};

describe('the screen that the browser takes away', () => {
  const lose = (game) =>
    game.page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
      window.screenTaken = gl.getExtension('WEBGL_lose_context');
      window.screenTaken.loseContext();
    });
  const giveBack = (game) => game.page.evaluate(() => window.screenTaken.restoreContext());
  // Asked while the page reloads, the page being left may be gone before it answers.
  const reloaded = (game) => game.page.evaluate(() => window.screenTaken === undefined).catch(() => false);

  async function lostInTheFirstLesson(name, scripts = []) {
    const game = await openToTitle(name, { scripts });
    await toComic(game, 'click');
    await game.tapAway(taps.anywhere, screens.comic, { how: 'click' });
    await game.waitFor(screens.firstLesson);
    await lose(game);
    const words = game.page.locator('#cover.lost #words');
    await words.waitFor();
    await shot(game, `${name}-lost`);
    return { game, said: await words.innerText() };
  }

  test('the game is saved, says so, and comes back when it is given back', { timeout: 180_000 }, async () => {
    const { game, said } = await lostInTheFirstLesson('screen');
    assert.match(said, /taken the game's screen away/);
    assert.match(said, /The game is saved/);
    // The new game, which nothing had saved until now.
    const saved = JSON.parse(await stored(game, kRecordKey));
    assert.equal(saved.game_ex, 1);
    await giveBack(game);
    await game.poll('the page is loaded anew', () => reloaded(game));
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    await shot(game, 'screen-back');
    await toComic(game, 'click');
    await game.tapAway(taps.anywhere, screens.comic, { how: 'click' });
    await game.waitFor(screens.firstLesson);
    await setHidden(game, true);
    // But for the clocks, which the comic sets again.
    const untimed = (record) => Object.entries(record).filter(([key]) => !/time/i.test(key));
    assert.deepEqual(untimed(JSON.parse(await stored(game, kRecordKey))), untimed(saved));
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });

  test('a game that cannot be saved says so, and goes on from its last save at a tap', { timeout: 180_000 }, async () => {
    const { game, said } = await lostInTheFirstLesson('screen-unsaved', [fillStorage]);
    assert.match(said, /could not be saved: the browser has no more room for this page/);
    await giveBack(game);
    await sleep(2_000);
    assert.equal(await reloaded(game), false, 'a game that is not saved is not dropped unasked');
    await game.page.locator('#cover.lost').click();
    await game.poll('the page is loaded anew', () => reloaded(game));
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    await game.tapAway(taps.play, screens.title, { how: 'click' });
    await game.waitFor(screens.comic);
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });
});

describe('the sound', () => {
  test('wakes at the first tap', { timeout: 120_000 }, async () => {
    const game = await openToTitle('sound', { touch: true });
    const state = () => game.page.evaluate(() => window.Module.SDL2.audioContext.state);
    assert.equal(await state(), 'suspended');
    await game.tap({ x: 30, y: 240 });
    await game.poll('the sound runs', async () => (await state()) === 'running');
    assert.deepEqual(game.errors, []);
    await game.page.context().close();
  });

  const silences = {
    'no audio at all': () => {
      window.AudioContext = window.webkitAudioContext = undefined;
    },
    'audio refused': () => {
      window.AudioContext = class {
        constructor() {
          throw new DOMException('Audio is not allowed here.', 'NotAllowedError');
        }
      };
    },
  };
  for (const [name, script] of Object.entries(silences)) {
    test(`with ${name}, the game plays on silent and says so once`, { timeout: 120_000 }, async () => {
      const game = await openToTitle(`silent-${name}`, { scripts: [script], touch: true });
      await toComic(game);
      const silent = game.warnings.filter((line) => line.includes('silent'));
      assert.equal(silent.length, 1, game.warnings.join('\n'));
      assert.match(silent[0], /no audio device/);
      assert.deepEqual(game.errors, []);
      await game.page.context().close();
    });
  }
});

test('the title links to nothing where its addresses are empty', { timeout: 120_000 }, async () => {
  const game = await openToTitle('links', {
    scripts: [
      () => {
        window.opened = [];
        window.open = (...args) => window.opened.push(args);
      },
    ],
  });
  for (const link of kLinks) await game.click(link);
  await sleep(1_000);
  assert.deepEqual(await game.page.evaluate(() => window.opened), []);
  await toComic(game, 'click');
  assert.deepEqual(game.errors, []);
  await game.page.context().close();
});

test('a second tab waits until the first is closed', { timeout: 180_000 }, async () => {
  const first = await openToTitle('first-tab');
  const second = await open('second-tab', { context: first.page.context() });
  const cover = second.page.locator('#cover');
  await cover.getByText('open in another tab').waitFor({ timeout: kFirstLoad });
  await shot(second, 'second-tab');
  await first.page.close();
  await second.waitFor(screens.title, { timeout: kFirstLoad });
  assert.deepEqual([...first.errors, ...second.errors], []);
  await second.page.context().close();
});

describe('the page says why the game cannot go on', () => {
  /// Opens the site as `route` serves it, and gives what the page says.
  async function failure(name, { route, args, init } = {}) {
    const own = args ? await launchChromium({ args }) : held.browser;
    const context = await own.newContext({ viewport: { width: 960, height: 540 } });
    if (route) await context.route(route.match, route.answer);
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    await page.goto(held.served.url);
    const words = page.locator('#cover.failed #words');
    await words.waitFor({ timeout: kFirstLoad });
    await page.screenshot({ path: path.join(shots, `failed-${name}.png`) });
    const said = await words.innerText();
    await context.close();
    if (own !== held.browser) await own.close();
    return said;
  }

  test('a missing file, by its name', { timeout: 120_000 }, async () => {
    const said = await failure('missing', {
      route: { match: '**/atlas_menu.*', answer: (route) => route.fulfill({ status: 404, body: '' }) },
    });
    assert.match(said, /The game cannot go on/);
    assert.match(said, /atlas_menu[^]*is missing[^]*Tap to try again/);
  });

  test('a broken file, by its name', { timeout: 120_000 }, async () => {
    const said = await failure('broken', {
      route: {
        match: '**/atlas_menu.webp',
        answer: (route) => route.fulfill({ status: 200, contentType: 'image/webp', body: 'not a picture' }),
      },
    });
    assert.match(said, /atlas_menu/);
  });

  test('a broken program, by its name', { timeout: 120_000 }, async () => {
    for (const file of ['ninety-isles.js.gz', 'ninety-isles.wasm.gz']) {
      const said = await failure(`broken-${file}`, {
        route: { match: `**/${file}`, answer: (route) => route.fulfill({ status: 200, body: 'not gzip' }) },
      });
      assert.match(said, new RegExp(`${file.replaceAll('.', '\\.')} is broken`));
    }
  });

  test('a browser that cannot unpack the program', { timeout: 120_000 }, async () => {
    const said = await failure('no-unpacking', { init: () => { delete window.DecompressionStream; } });
    assert.match(said, /This browser is too old for the game/);
  });

  test('no WebGL', { timeout: 120_000 }, async () => {
    const said = await failure('no-webgl', { args: ['--disable-webgl', '--disable-3d-apis'] });
    assert.match(said, /no WebGL/);
  });
});

// The game in a browser tab, seen and tapped as a player would: by the stage's coordinates, which
// the page letterboxes as the desktop window does, and by what the canvas shows.

import { mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { decodePng } from './png.mjs';
import { leaving } from './screens.mjs';

/// What the site's worker gives from the page's store alone: the program and its script unpacked.
const kFromTheStore = /\/ninety-isles\.(wasm|js)$/;

export const kRecordKey = 'ninety-isles/record.json';

/// How long a look for a screen may go on, and how often.
const kPatience = 30_000;
const kLookEvery = 250;
/// How long a tap is given to show that it was heard, before it is tried again.
const kTapHeard = 3_000;
/// How far each channel of a probe may be from the colour that the desktop draws.
const kWithin = 40;

/// A stored record from a file, with its clocks set to now, so that no taxes nor pirates come
/// between a test and what it is after.
export async function recordNow(file) {
  const record = JSON.parse(await readFile(file));
  for (const key of Object.keys(record)) {
    if (key === 'pirateTime' || key.startsWith('region_time_')) record[key] = Date.now();
  }
  return record;
}

/// Whether the page's sound manager has all its sounds, by the program's last word on the page's
/// timeline; before the program has come, it has none.
export function soundsLoaded(page) {
  return page.evaluate(() => performance.getEntriesByName('ninety-isles: sounds', 'mark').at(-1)?.detail.loaded === true);
}

/// The options of a browser context whose storage holds this record for the site at `url`.
export function storageWith(url, record) {
  const value = JSON.stringify(record);
  return { cookies: [], origins: [{ origin: new URL(url).origin, localStorage: [{ name: kRecordKey, value }] }] };
}

export class Game {
  /// `shots` is a folder for the screenshot of a screen that never came; with `everyStep`, it gets
  /// one of each step too.
  constructor(page, { shots, everyStep = false }) {
    this.page = page;
    this.shots = shots;
    this.everyStep = everyStep;
    this.steps = 0;
    this.errors = [];
    page.on('console', (message) => {
      if (message.type() !== 'error') return;
      const { url } = message.location();
      this.errors.push(`console: ${message.text()}${url ? ` (${url})` : ''}`);
    });
    page.on('pageerror', (error) => this.errors.push(`page: ${error.message}`));
    page.on('response', (response) => {
      if (response.status() >= 400) this.errors.push(`${response.status()}: ${response.url()}`);
    });
    // Each file comes once a visit: a page that is loaded anew may fetch them all again. A visit
    // begins when the new page takes over, as the page being left asks for more until then. A file
    // asked for again is said by what became of the first request: still on its way (at once),
    // broken off by the page, or come.
    let visit = 0;
    const visitOf = new WeakMap();
    const fetched = new Map();
    page.on('framenavigated', (frame) => {
      if (frame !== page.mainFrame()) return;
      visit += 1;
      fetched.clear();
    });
    // A file that comes in pieces is asked for by each piece's range once.
    const askedFor = (request) => {
      const { range } = request.headers();
      return range ? `${request.url()} (${range})` : request.url();
    };
    const kAgain = { going: 'fetched twice at once', brokenOff: 'fetched again once broken off', came: 'fetched twice' };
    page.on('request', (request) => {
      visitOf.set(request, visit);
      const url = request.url();
      if (url.startsWith('data:')) return;
      const asked = askedFor(request);
      // The program and its script unpacked are no files of the server's: the site's worker gives
      // them from the page's store, and the page asks it for them once more to keep them as it
      // gives them (fetching.js).
      const before = fetched.get(asked);
      if (before && !kFromTheStore.test(url)) this.errors.push(`${kAgain[before]}: ${asked}`);
      fetched.set(asked, 'going');
    });
    const over = (request, how) => {
      if (visitOf.get(request) === visit && fetched.get(askedFor(request)) === 'going') fetched.set(askedFor(request), how);
    };
    page.on('requestfinished', (request) => over(request, 'came'));
    // What is still on its way when the page is left, such as the sounds that come after the
    // title, is broken off by the browser: no fault of the game's. The page may hear of that a
    // little before it hears that it has gone.
    page.on('requestfailed', (request) => {
      const errorText = request.failure()?.errorText;
      over(request, errorText === 'net::ERR_ABORTED' ? 'brokenOff' : 'came');
      const note = () => this.errors.push(`failed: ${request.url()} (${errorText})`);
      if (errorText !== 'net::ERR_ABORTED') return note();
      setTimeout(() => visitOf.get(request) === visit && note(), 1_000);
    });
  }

  /// Where the stage lies on the page, in CSS pixels, and its size in the game's units. The game
  /// itself says where its letterbox puts the stage, in fractions of the canvas, once it runs.
  async stage() {
    const box = await this.page.locator('canvas').boundingBox();
    if (!box) throw new Error('the page has no canvas');
    const placed = () => performance.getEntriesByName('ninety-isles: stage', 'mark').at(-1)?.detail;
    await this.page.waitForFunction(placed, null, { timeout: kPatience });
    const { width, height, left, top, right, bottom } = await this.page.evaluate(placed);
    return {
      width,
      height,
      toPage: ({ x, y }) => ({
        x: box.x + box.width * (left + ((right - left) * x) / width),
        y: box.y + box.height * (top + ((bottom - top) * y) / height),
      }),
    };
  }

  /// A point given from the stage's right side has a negative x.
  async place({ x, y }) {
    const stage = await this.stage();
    return stage.toPage({ x: x < 0 ? stage.width + x : x, y });
  }

  async tap(point) {
    const { x, y } = await this.place(point);
    await this.page.touchscreen.tap(x, y);
  }

  async click(point) {
    const { x, y } = await this.place(point);
    await this.page.mouse.click(x, y);
  }

  /// What the canvas shows now: `colourAt(point)` gives [r, g, b] at a place on the stage.
  async look() {
    const png = await this.page.screenshot({ type: 'png' });
    const image = decodePng(png);
    const stage = await this.stage();
    const ratio = image.width / (this.page.viewportSize()?.width ?? image.width);
    return {
      png,
      /// Averaged over a few pixels, which the browser may draw a little apart from the desktop.
      colourAt: (point) => {
        const { x, y } = stage.toPage({ x: point.x < 0 ? stage.width + point.x : point.x, y: point.y });
        const sum = [0, 0, 0];
        for (let dx = -2; dx <= 2; ++dx) {
          for (let dy = -2; dy <= 2; ++dy) {
            image.at((x + dx) * ratio, (y + dy) * ratio).forEach((channel, i) => (sum[i] += channel));
          }
        }
        return sum.map((channel) => channel / 25);
      },
    };
  }

  /// Whether the screen shows `screen`: each of its probes is a place and the colour there.
  static shows(look, screen) {
    const all = screen.probes.every(({ at, colour }) =>
      look.colourAt(at).every((channel, i) => Math.abs(channel - colour[i]) <= kWithin),
    );
    return all !== Boolean(screen.negated);
  }

  /// `every` is the time between looks, in milliseconds.
  async waitFor(screen, { timeout = kPatience, every = kLookEvery } = {}) {
    const look = await this.lookFor(screen, timeout, every);
    if (!look.shown) await this.failWith(`gave up waiting for ${screen.name}`, look);
  }

  /// Taps `points` in turn until `screen` is gone, however slowly the game runs: so no tap falls on
  /// the screen after it. `how` is 'tap' or 'click'.
  async tapAway(points, screen, { how = 'tap', timeout = kPatience } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      for (const point of [points].flat()) await this[how](point);
      const look = await this.lookFor(leaving(screen), Math.min(kTapHeard, deadline - Date.now()));
      if (look.shown) return;
      if (Date.now() > deadline) await this.failWith(`${screen.name} stayed, tapped`, look);
    }
  }

  /// Looks until the screen shows or the time is up. Returns the last look, and whether it did.
  async lookFor(screen, timeout, every = kLookEvery) {
    const deadline = Date.now() + timeout;
    for (;;) {
      // A page that is being loaded anew has no canvas for a moment, as a tap reloads it into a
      // new build: that is no look yet.
      const look = await this.look().catch((error) => {
        if (Date.now() > deadline || !/no canvas/.test(error.message)) throw error;
        return null;
      });
      if (!look) {
        await sleep(every);
        continue;
      }
      if (Game.shows(look, screen)) {
        await this.keep(screen.name, look.png);
        return { ...look, shown: true };
      }
      if (Date.now() > deadline) return { ...look, shown: false };
      await sleep(every);
    }
  }

  async failWith(what, look) {
    const file = await this.keep('failed', look.png, true);
    throw new Error(`${what} (the page is in ${file})${this.errorNote()}`);
  }

  /// Waits until `check` gives something true, and gives it back.
  async poll(what, check, { timeout = kPatience } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const result = await check();
      if (result) return result;
      if (Date.now() > deadline) throw new Error(`gave up waiting until ${what}${this.errorNote()}`);
      await sleep(kLookEvery);
    }
  }

  errorNote() {
    return this.errors.length ? `; the page said:\n${this.errors.join('\n')}` : '';
  }

  async keep(name, png, always = false) {
    if (!this.everyStep && !always) return;
    await mkdir(this.shots, { recursive: true });
    const file = path.join(this.shots, `${String(++this.steps).padStart(2, '0')}-${name}.png`);
    await writeFile(file, png);
    return file;
  }

  async storedRecord() {
    const text = await this.page.evaluate((key) => localStorage.getItem(key), kRecordKey);
    return text === null ? null : JSON.parse(text);
  }
}

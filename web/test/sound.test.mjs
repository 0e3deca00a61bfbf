// What the web edition plays, in headless Chromium, as the page hands it to the speaker: the title's
// music, decoded by the program as it plays, must be the very track, from its start.
//
// ISLES_SITE names another site; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { shotsOf, site } from './built.mjs';
import { Game } from './game.mjs';
import { heard, heardSoFar, hearEverything } from './hearing.mjs';
import { screens } from './screens.mjs';
import { siteInBrowser } from './site.mjs';

const shots = shotsOf('sound');

const kRate = 44100;
/// The mix raises the sum by 8 dB; the title's music stays under the limiter's knee.
const kGain = 2.5;
/// One step of 16 bits either way, where the browser's decoder and ours round apart, raised.
const kWithin = (3 * kGain) / 32768;

/// At our rate, so that what the page hears is the mix itself, with nothing resampled.
function audioAtOurRate() {
  const Context = window.AudioContext;
  window.AudioContext = class extends Context {
    constructor(options) {
      super({ ...options, sampleRate: 44100 });
    }
  };
}

/// The left side of an mp3 as the browser's own decoder gives it whole.
async function decodedByTheBrowser(page, file) {
  const bytes = (await readFile(file)).toString('base64');
  const left = await page.evaluate(async (text) => {
    const mp3 = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const audio = await new OfflineAudioContext(2, 1, 44100).decodeAudioData(mp3.buffer);
    return Array.from(audio.getChannelData(0).subarray(0, 10 * 44100));
  }, bytes);
  return Float32Array.from(left);
}

/// How far into `track` the page's left side stands, found on a short stretch; -1 if it matches
/// nowhere in the first second.
function whereIn(track, left, from) {
  const probe = 1024;
  for (let start = 0; start < kRate; ++start) {
    let n = 0;
    while (n < probe && Math.abs(left[from + n] - kGain * track[start + from + n]) <= kWithin) ++n;
    if (n === probe) return start;
  }
  return -1;
}

const held = siteInBrowser(site, { shots });

test("the title's music is heard as it was encoded, from its start", { timeout: 120_000 }, async () => {
  const context = await held.browser.newContext({ viewport: { width: 960, height: 540 } });
  for (const script of [audioAtOurRate, hearEverything]) await context.addInitScript(script);
  const page = await context.newPage();
  const game = new Game(page, { shots });
  await page.goto(held.served.url);
  await game.waitFor(screens.title, { timeout: 60_000 });
  await game.click({ x: 30, y: 240 }); // The audio wakes at a gesture.
  await game.poll('four seconds of music are heard', async () => (await heardSoFar(page)).length > 4 * kRate, { timeout: 60_000 });
  const samples = await heard(page);
  const { rate } = await heardSoFar(page);
  assert.equal(rate, kRate);
  const track = await decodedByTheBrowser(page, path.join(site, 'sounds/music/Music_menu.mp3'));

  const left = samples.filter((_, n) => n % 2 === 0);
  // Faded in over a second, and then as loud as it was baked, raised by the mix.
  const from = 2 * kRate;
  const start = whereIn(track, left, from);
  assert.ok(start >= 0, 'the music is the track, within its first second');
  let worst = 0;
  for (let n = from; n < 4 * kRate; ++n) worst = Math.max(worst, Math.abs(left[n] - kGain * track[start + n]));
  assert.ok(worst <= kWithin, `${worst} apart from the track`);
  assert.deepEqual(game.errors, []);
  await context.close();
});

// What the page says is true, in headless Chromium: a download of the program that is cut short is
// tried again and said to be, one that stands still is said to, a server's error is said as one,
// and a screen whose files cannot come for want of a network waits for it, and plays on when it
// comes. Each screen that a test looks at is kept in build/web/test-shots/words.
//
// ISLES_SITE names another site; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { test } from 'node:test';

import { shotsOf, site } from './built.mjs';
import { Game } from './game.mjs';
import { screens, taps } from './screens.mjs';
import { siteInBrowser } from './site.mjs';

const shots = shotsOf('words');

const kFirstLoad = 60_000;
const kProgram = '**/ninety-isles.wasm.gz';

const held = siteInBrowser(site, { shots });

const kPhone = { viewport: { width: 800, height: 450 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

/// `route` answers for the program; `cutOff`, for whatever else it names (a pattern and its route).
async function open(name, { options = { viewport: { width: 960, height: 540 } }, route, cutOff } = {}) {
  const context = await held.browser.newContext(options);
  if (route) await context.route(kProgram, route);
  if (cutOff) await context.route(...cutOff);
  const page = await context.newPage();
  const game = new Game(page, { shots: path.join(shots, name) });
  await page.goto(held.served.url);
  return { game, page, context };
}

const said = (page) => page.locator('#cover').innerText();

/// Answers the first `times` requests for the program with half of it, under its whole length.
async function cutShort(times) {
  const bytes = await readFile(path.join(site, 'ninety-isles.wasm.gz'));
  let asked = 0;
  const route = (request) => {
    if (++asked > times) return request.continue();
    return request.fulfill({
      status: 200,
      headers: { 'Content-Type': 'application/octet-stream', 'Content-Length': String(bytes.length) },
      body: bytes.subarray(0, bytes.length >> 1),
    });
  };
  return { route, asked: () => asked };
}

test('a download of the program that is cut short is tried again, and plays', { timeout: 120_000 }, async () => {
  const cut = await cutShort(2);
  const { game, page, context } = await open('cut-once', { route: cut.route });
  await game.poll('the page says the download was cut short', async () => /cut short/.test(await said(page)));
  await page.screenshot({ path: path.join(shots, 'cut-short.png') });
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  assert.equal(cut.asked(), 3);
  assert.equal(await page.evaluate(() => Module.hasFailed()), false);
  await context.close();
});

test('a download that is cut short every time says so, and a tap tries again', { timeout: 120_000 }, async () => {
  const cut = await cutShort(3);
  const { game, page, context } = await open('cut-always', { route: cut.route });
  await game.poll('the game has given up', () => page.evaluate(() => Module.hasFailed()), { timeout: kFirstLoad });
  assert.match(await said(page), /cannot go on\s+The download of the game was cut short 3 times\.[^]*Tap to try again/);
  await page.screenshot({ path: path.join(shots, 'cut-always.png') });
  await page.mouse.click(480, 270);
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  await context.close();
});

test('an error of the server is said and waited out; a missing file is said as one', { timeout: 120_000 }, async () => {
  let asked = 0;
  const passing = (request) => (++asked > 2 ? request.continue() : request.fulfill({ status: 500, body: 'down' }));
  const trouble = await open('server-error', { route: passing });
  await trouble.game.poll('the page says that it tries again', async () => /Trying again/.test(await said(trouble.page)));
  assert.match(await said(trouble.page), /The server could not send ninety-isles\.wasm\.gz: it answers 500\. Trying again…/);
  await trouble.page.screenshot({ path: path.join(shots, 'server-error.png') });
  await trouble.game.waitFor(screens.title, { timeout: kFirstLoad });
  assert.equal(asked, 3);
  assert.equal(await trouble.page.evaluate(() => Module.hasFailed()), false);
  await trouble.context.close();

  const missing = await open('missing', { route: (request) => request.fulfill({ status: 404, body: 'no' }) });
  await missing.game.poll('the game has given up', () => missing.page.evaluate(() => Module.hasFailed()));
  assert.match(await said(missing.page), /ninety-isles\.wasm\.gz is missing: the server has no such file[^]*Tap to try again/);
  await missing.page.screenshot({ path: path.join(shots, 'missing.png') });
  await missing.context.close();
});

test('a download that stands still says so, and goes on when it does', { timeout: 120_000 }, async () => {
  let release;
  const released = new Promise((resolve) => (release = resolve));
  const route = async (request) => {
    await released;
    await request.continue();
  };
  const { game, page, context } = await open('still', { route });
  await sleep(7_000);
  assert.match(await said(page), /Still loading… .*\(slow connection\)/);
  await page.screenshot({ path: path.join(shots, 'still.png') });
  release();
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  await context.close();
});

test('a screen whose files cannot come waits for the network, says so, and plays on when it comes', { timeout: 180_000 }, async () => {
  // The comic's files, which only the comic shows, have no answer from the start: the line that
  // fetches them ahead of need gives them up quietly, and the comic, at the tap, waits for them.
  const kComic = '**/atlas_comics.*';
  const noNetwork = (request) => request.abort('internetdisconnected');
  for (const [name, options] of [['window', undefined], ['phone', kPhone]]) {
    const { game, page, context } = await open(`offline-${name}`, { options, cutOff: [kComic, noNetwork] });
    await game.waitFor(screens.title, { timeout: kFirstLoad });
    await sleep(2_000);
    assert.equal(await page.locator('#notice').isVisible(), false, 'the title waits for nothing');
    await game.click(taps.play);  // As a tap would, which the phone's browser gives as a click too.
    await game.poll('the page says it waits for the network', () => page.locator('#notice').isVisible());
    await sleep(5_000);
    await page.screenshot({ path: path.join(shots, `offline-${name}.png`) });
    assert.match(await page.locator('#notice').innerText(), /Waiting for the network/);
    assert.equal(await page.evaluate(() => Module.hasFailed()), false);
    await context.unroute(kComic, noNetwork);
    await game.waitFor(screens.comic, { timeout: kFirstLoad });
    assert.equal(await page.locator('#notice').isVisible(), false);
    await page.screenshot({ path: path.join(shots, `back-online-${name}.png`) });
    await context.close();
  }
});

test('a tablet held upright is asked to be turned too', { timeout: 60_000 }, async () => {
  const context = await held.browser.newContext({
    viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  });
  const page = await context.newPage();
  await page.goto(held.served.url);
  await page.locator('#turn').waitFor({ state: 'visible' });
  assert.match(await page.locator('#turn').innerText(), /tablet/);
  await page.screenshot({ path: path.join(shots, 'tablet-upright.png') });
  await context.close();
});

// A phone opened upright, in headless Chromium: while it waits to be turned, the page fetches what
// the game's loader and title will show once it is on its side, in the tier of pictures that it
// will take then, and the game, turned, plays on those answers without asking for any again. Each
// screen that the test looks at is kept in build/web/test-shots/upright.
//
// ISLES_SITE names another site; CHROMIUM, another browser.

import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { kTitleScene, watchForDrawing, whenDrawn } from './drawn.mjs';
import { Game } from './game.mjs';
import { screens } from './screens.mjs';
import { siteInBrowser } from './site.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ISLES_SITE ?? path.join(root, 'build/web/site');
const shots = path.join(root, 'build/web/test-shots/upright');

const kFirstLoad = 60_000;
/// The loader's and the title's files: the fonts' two pictures, and four atlases with their
/// descriptors.
const kTitleFiles = 10;

const held = siteInBrowser(site, { shots });

/// The game's own pictures and descriptors that the page asks for, by their paths under the site.
const isArt = (url) => /\/isles\/(fonts|head)\/.*\.(webp|xml)$/.test(new URL(url).pathname);
const pathOf = (url) => new URL(url).pathname.replace('/isles/', '');

describe('a phone held upright fetches what its title shows, and turned takes it', () => {
  // The box upright, its density, the tier that the page expects it to take on its side, and the
  // one that it takes there. The browser here shows no bars, so a phone on its side is exactly as
  // high as it was wide; a real one's bars take some of that, and the page allows for them.
  for (const [name, upright, density, expected, taken] of [
    ['at density 3', { width: 390, height: 844 }, 3, 'hd', 'hd'],
    ['at density 2, where the bars would leave it sd', { width: 360, height: 800 }, 2, 'sd', 'hd'],
  ]) {
    test(name, { timeout: 180_000 }, async () => {
      const context = await held.browser.newContext({
        viewport: upright, deviceScaleFactor: density, isMobile: true, hasTouch: true,
      });
      await watchForDrawing(context, screens.title, { scene: kTitleScene });
      const page = await context.newPage();
      const game = new Game(page, { shots: path.join(shots, name) });
      let turned = false;
      const asked = { upright: [], turned: [] };
      const inUpright = new Set();
      page.on('request', (request) => {
        if (isArt(request.url())) asked[turned ? 'turned' : 'upright'].push(pathOf(request.url()));
      });
      page.on('requestfinished', (request) => {
        if (!turned && isArt(request.url())) inUpright.add(pathOf(request.url()));
      });
      await page.goto(held.served.url);

      await game.poll('the title\'s files are in while upright', () => inUpright.size >= kTitleFiles, { timeout: kFirstLoad });
      await page.screenshot({ path: path.join(shots, `${density}-upright.png`) });
      assert.equal(await page.locator('#turn').isVisible(), true);
      assert.equal(await page.evaluate(() => Module.canvas.width === 300 && Module.canvas.height === 150), true,
        'the game started upright');
      assert.equal(asked.upright.length, kTitleFiles, asked.upright.join(', '));
      assert.ok(asked.upright.every((file) => file.startsWith('fonts/') || file.startsWith(`head/${expected}/`)),
        asked.upright.join(', '));

      turned = true;
      await page.setViewportSize({ width: upright.height, height: upright.width });
      await whenDrawn(page, { timeout: kFirstLoad });
      await page.screenshot({ path: path.join(shots, `${density}-turned.png`) });
      assert.equal(await page.locator('#turn').isVisible(), false);
      // The game took the tier that the page expected, and asked for none of its files again; or
      // the page, once the phone was turned, asked for those of the tier that the game takes, once
      // each, and for none of the others' again.
      const title = asked.upright.map((file) => file.replace(`head/${expected}/`, `head/${taken}/`));
      const again = asked.turned.filter((file) => title.includes(file) || asked.upright.includes(file));
      assert.deepEqual(again.sort(), title.filter((file) => !asked.upright.includes(file)).sort());
      assert.deepEqual(game.errors, []);  // Nothing fetched twice, and nothing failed.
      await context.close();
    });
  }
});

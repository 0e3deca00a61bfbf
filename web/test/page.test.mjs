// The page as the build writes it (write_page.mjs): what it names is written into it, its scripts
// and the tab's icon, which is the window's, so that a first visit asks for nothing more before
// the page shows its progress.
//
// ISLES_SITE names another site.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { site } from './built.mjs';
import { decodePng } from './png.mjs';

test('the page holds its scripts and the icon of the game, and names no file for either', async () => {
  const page = await readFile(path.join(site, 'index.html'), 'utf8');
  assert.doesNotMatch(page, /<script src=/);
  const icons = [...page.matchAll(/<link rel="icon"[^>]*href="([^"]*)"/g)].map((match) => match[1]);
  assert.equal(icons.length, 1);
  const [, data] = /^data:image\/png;base64,(.+)$/.exec(icons[0]) ?? [];
  assert.ok(data, `the icon is not written in: ${icons[0].slice(0, 40)}`);
  const icon = decodePng(Buffer.from(data, 'base64'));
  assert.deepEqual([icon.width, icon.height, icon.channels], [32, 32, 4]);
  const alpha = (x, y) => icon.data[(y * icon.width + x) * 4 + 3];
  // The chief on his round shield, with the corners clear.
  assert.equal(alpha(16, 16), 255);
  for (const [x, y] of [[0, 0], [31, 0], [0, 31], [31, 31]]) assert.equal(alpha(x, y), 0, `${x},${y}`);
});

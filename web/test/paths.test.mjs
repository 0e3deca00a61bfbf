// The site names no folder of the computer that built it: the same commit builds the same site
// wherever it is checked out, so that a build that changed nothing sends a returning player
// nothing new. Each file is read as it is served and, where gzipped, as the page unpacks it.
//
// ISLES_SITE names another site.

import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { root, site } from './built.mjs';

async function filesOf(folder) {
  const entries = await readdir(folder, { withFileTypes: true, recursive: true });
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => path.join(entry.parentPath ?? entry.path, entry.name));
}

test('no file of the site holds the folder of the checkout or of the build', async () => {
  const folders = [...new Set([root, path.dirname(site)])];
  const files = await filesOf(site);
  assert.ok(files.some((file) => file.endsWith('.wasm.gz')), `no program in ${site}`);
  const found = [];
  for (const file of files) {
    let bytes = await readFile(file);
    if (file.endsWith('.gz')) bytes = gunzipSync(bytes);
    for (const folder of folders) {
      if (bytes.includes(folder)) found.push(`${path.relative(site, file)} holds ${folder}`);
    }
  }
  assert.deepEqual(found, []);
});

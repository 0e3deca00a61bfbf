#!/usr/bin/env node
// Writes the site's worker: the page's worker.js with its parts joined in, the list of every other
// file of the site and a hash of its contents, and the build's own hash, which changes whenever a
// file or the worker does.
//
// Usage: write_worker.mjs WORKER SITE

import { createHash } from 'node:crypto';
import { gunzipSync } from 'node:zlib';
import { readdir, readFile, rename, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const kWorker = 'worker.js';
const kPlace = '/* the site\'s files */ { build: "", files: {}, unpacked: {} }';
/// The worker's parts, beside it, which are joined in where it says so, in this order.
export const kParts = ['worker/store.js', 'worker/wholes.js', 'worker/pieces.js', 'worker/new_build.js'];
const kPartsPlace = '/* the worker\'s parts */';

/// As the worker compares it: the first 8 bytes of the SHA-256, in hex.
export function hashOf(bytes) {
  return createHash('sha256').update(bytes).digest('hex').slice(0, 16);
}

/// Every file under `site` but the worker, by its address relative to the site, in order.
async function filesOf(site) {
  const entries = await readdir(site, { recursive: true, withFileTypes: true });
  const names = entries
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(site, path.join(entry.parentPath ?? entry.path, entry.name)))
    .filter((name) => name !== kWorker && name !== `${kWorker}.part`)
    .sort();
  const files = {};
  const unpacked = {};
  for (const name of names) {
    const address = name.split(path.sep).map(encodeURIComponent).join('/');
    const bytes = await readFile(path.join(site, name));
    files[address] = hashOf(bytes);
    // A host may send it with `Content-Encoding: gzip`, and the browser unpack it on its way.
    if (name.endsWith('.gz')) unpacked[address] = hashOf(gunzipSync(bytes));
  }
  return { files, unpacked };
}

/// The worker's script with its parts joined in.
export async function joined(template) {
  const text = await readFile(template, 'utf8');
  if (!text.includes(kPlace)) throw new Error(`${template} has no place for the list of files`);
  if (!text.includes(kPartsPlace)) return text;
  const parts = [];
  for (const part of kParts) parts.push(`// ${part}\n${await readFile(path.join(path.dirname(template), part), 'utf8')}`);
  return text.replace(kPartsPlace, () => parts.join('\n'));
}

export async function writeWorker(template, site) {
  const text = await joined(template);
  const { files, unpacked } = await filesOf(site);
  const build = hashOf(text + JSON.stringify(files)).slice(0, 16);
  const worker = text.replace(kPlace, () => JSON.stringify({ build, files, unpacked }));
  // Whole or not at all: a server must never give half a worker.
  const target = path.join(site, kWorker);
  await writeFile(`${target}.part`, worker);
  await rename(`${target}.part`, target);
  return { build, files, unpacked };
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [template, site] = process.argv.slice(2);
  if (!template || !site) {
    console.error('Usage: write_worker.mjs WORKER SITE');
    process.exit(2);
  }
  writeWorker(template, site).catch((error) => {
    console.error(`write_worker.mjs: ${error.message}`);
    process.exit(1);
  });
}

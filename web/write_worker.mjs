#!/usr/bin/env node
// Writes the site's worker: worker.js bundled with the modules that it imports, the list of every
// other file of the site and a hash of its contents, and the build's own hash, which changes
// whenever a file or the worker does; and that list as data beside it (build.json). Writes into the
// page, first, the build that it is of: its name, and the list of the files that it runs and
// shows, which it checks each against; and that name in a file of its own (build.txt), which a
// page reads to find whether the server holds another build.
//
// Usage: write_worker.mjs WORKER SITE

import { createHash } from 'node:crypto';
import { gunzipSync } from 'node:zlib';
import { readdir, readFile, rename, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { bundle } from './bundle.mjs';

export const kWorker = 'worker.js';
/// The list as data, beside the worker, for a page that has none to read (page/build_list.js).
export const kList = 'build.json';
/// The name by which the worker's modules know the list (worker/site.js).
const kListName = 'ISLES_SITE_LIST';
export const kPage = 'index.html';
/// The name of the build that the server holds, a line, which no host's validators stand for.
export const kName = 'build.txt';
/// Where the page holds its build, written or not.
const kPagePlace = /(\/\* the build: \*\/)[^]*?(\/\* :the build \*\/)/;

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
    .filter((name) => ![kWorker, kList, kName].some((written) => name === written || name === `${written}.part`))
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

/// The worker's script, bundled of its modules with `list` as the build's list of files, or an
/// empty one. `exposing` and `source` are bundle()'s.
export function bundledWorker(template, list = { build: '', files: {}, unpacked: {} }, { exposing, source } = {}) {
  return bundle(template, { defines: { [kListName]: JSON.stringify(list) }, exposing, source });
}

/// Whole or not at all: a server must never give half a file.
async function writeWhole(file, text) {
  await writeFile(`${file}.part`, text);
  await rename(`${file}.part`, file);
}

/// Writes into `site`'s page the build that it is of, where it has a place for it: its name, a hash
/// of the page without it and of every other file's, and the list of those files. Gives the name, or
/// null for a page without that place.
async function writePage(site, { files, unpacked }) {
  const page = path.join(site, kPage);
  const text = await readFile(page, 'utf8').catch(() => '');
  if (!kPagePlace.test(text)) return null;
  const bare = text.replace(kPagePlace, (_, open, close) => `${open}null${close}`);
  const others = Object.fromEntries(Object.entries(files).filter(([file]) => file !== kPage));
  const name = hashOf(bare + JSON.stringify(others) + JSON.stringify(unpacked));
  const build = JSON.stringify({ name, files: others, unpacked });
  await writeWhole(page, bare.replace(kPagePlace, (_, open, close) => `${open}${build}${close}`));
  return name;
}

/// Writes into `site` its worker, bundled from `template` with the list of the site's files, and
/// the list itself as data; into its page, first, the build that the page is of.
export async function writeWorker(template, site) {
  const page = await writePage(site, await filesOf(site));
  const { files, unpacked } = await filesOf(site);
  const code = await bundledWorker(template);
  const build = hashOf(code + JSON.stringify(files)).slice(0, 16);
  const list = { build, page, files, unpacked };
  const worker = await bundledWorker(template, list);
  if (!worker.includes(JSON.stringify(build))) throw new Error(`${template} has no place for the list of files`);
  // The list and the build's name first, as the worker is what a deploy copies last.
  await writeWhole(path.join(site, kList), JSON.stringify(list));
  if (page) await writeWhole(path.join(site, kName), `${page}\n`);
  await writeWhole(path.join(site, kWorker), worker);
  return list;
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

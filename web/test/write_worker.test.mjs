// The list of the site's files that the build writes into the site's worker (write_worker.mjs), in
// Node, on a small site of its own: every file but the worker, by the address that the page asks
// for it at, with the hash that the worker checks, and a build's hash that changes with any file;
// and the build that the page is of, written into it and named in build.txt.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterEach, beforeEach, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import vm from 'node:vm';

import { writeWorker } from '../write_worker.mjs';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const template = path.join(web, 'worker.js');

/// The site's files, by their path in the site.
const kSite = {
  'index.html': '<title>page</title>',
  'head/sd/atlas_loader.xml': '<atlas />',
  'ninety-isles.wasm.gz': gzipSync('\0asm'),
  'head/hd/atlas_menu.webp': 'RIFF....WEBP',
  'head/hd/atlas_menu.xml': '<atlas/>',
  'sounds/music/the sea.mp3': 'ID3',
  'fonts/font1.otf': 'OTTO',
  // What a build before left: the worker itself, and one that was being written.
  'worker.js': 'the worker before',
  'worker.js.part': 'half a worker',
};

const hashOf = (contents) => createHash('sha256').update(contents).digest('hex').slice(0, 16);

let site;
beforeEach(async () => {
  site = await mkdtemp(path.join(tmpdir(), 'isles-site-'));
  for (const [name, contents] of Object.entries(kSite)) {
    await mkdir(path.dirname(path.join(site, name)), { recursive: true });
    await writeFile(path.join(site, name), contents);
  }
});
afterEach(async () => {
  await rm(site, { recursive: true, force: true });
});

/// The list as the build wrote it beside the worker, once the written worker is seen to hold it
/// too, each file with its hash and the build's own.
async function writtenList() {
  const list = JSON.parse(await readFile(path.join(site, 'build.json'), 'utf8'));
  const text = await readFile(path.join(site, 'worker.js'), 'utf8');
  for (const [file, hash] of Object.entries(list.files)) assert.ok(text.includes(`"${file}": "${hash}"`), file);
  assert.ok(text.includes(`build: "${list.build}"`), 'the build is not in the worker');
  return list;
}

test('lists every file but the worker, as the page asks for it, with its hash', async () => {
  const { build, page, files, unpacked } = await writeWorker(template, site);
  const expected = Object.keys(kSite).filter((name) => !name.startsWith('worker.js'));
  // The address that the page's fetch asks for, relative to the site.
  const asked = (name) => new URL(name, 'https://host/isles/').pathname.slice('/isles/'.length);
  assert.deepEqual(Object.keys(files), expected.map(asked).sort());
  for (const name of expected) assert.equal(files[asked(name)], hashOf(kSite[name]), name);
  assert.equal(files['sounds/music/the%20sea.mp3'], hashOf(kSite['sounds/music/the sea.mp3']));
  assert.match(build, /^[0-9a-f]{16}$/);
  // What a file packed with gzip unpacks to, as a host may have the browser unpack it.
  assert.deepEqual(unpacked, { 'ninety-isles.wasm.gz': hashOf('\0asm') });
  assert.deepEqual(await writtenList(), { build, page, files, unpacked });
  // Whole: nothing is left half written.
  assert.deepEqual((await readdir(site)).filter((name) => /^(worker\.js|build\.json)/.test(name)).sort(), ['build.json', 'worker.js']);
});

test('gives the same build for the same files, and another when any file changes', async () => {
  const first = await writeWorker(template, site);
  assert.deepEqual(await writeWorker(template, site), first);
  await writeFile(path.join(site, 'head/hd/atlas_menu.xml'), '<atlas />');
  const changed = await writeWorker(template, site);
  assert.notEqual(changed.build, first.build);
  assert.notEqual(changed.files['head/hd/atlas_menu.xml'], first.files['head/hd/atlas_menu.xml']);
  assert.deepEqual({ ...changed.files, 'head/hd/atlas_menu.xml': '' }, { ...first.files, 'head/hd/atlas_menu.xml': '' });
});

test('refuses a worker that has no place for the list, and leaves the one there', async () => {
  const other = path.join(site, 'other-worker.js');
  await writeFile(other, '"use strict";\nconst kSite = {};\n');
  await assert.rejects(writeWorker(other, site), /has no place for the list of files/);
  assert.equal(await readFile(path.join(site, 'worker.js'), 'utf8'), kSite['worker.js']);
});

/// The build that the page holds, as its script reads it.
async function pageBuild() {
  const text = await readFile(path.join(site, 'index.html'), 'utf8');
  const script = /<script>([^]*?)<\/script>/.exec(text)[1];
  const scope = { window: {} };
  vm.runInNewContext(script, scope);
  return JSON.parse(JSON.stringify(scope.window.islesBuild));
}

test('writes into the page the build that it is of, and names it beside the worker', async () => {
  const page = '<title>page</title><script>window.islesBuild = /* the build: */null/* :the build */;</script>';
  await writeFile(path.join(site, 'index.html'), page);
  const first = await writeWorker(template, site);
  const written = await pageBuild();
  assert.match(written.name, /^[0-9a-f]{16}$/);
  assert.equal(first.page, written.name);
  assert.equal(await readFile(path.join(site, 'build.txt'), 'utf8'), `${written.name}\n`);
  // Every file that the page runs or shows, by the worker's hashes: but the page, which cannot
  // hold its own, the worker and the name.
  const { 'index.html': pageHash, ...others } = first.files;
  assert.ok(pageHash);
  assert.deepEqual(written.files, others);
  assert.deepEqual(written.unpacked, first.unpacked);
  assert.equal(first.files['build.txt'], undefined);
  // The same again for the same files; another for any of them, or for the page itself.
  assert.deepEqual(await writeWorker(template, site), first);
  await writeFile(path.join(site, 'head/hd/atlas_menu.xml'), '<atlas />');
  const changed = await writeWorker(template, site);
  assert.notEqual(changed.page, first.page);
  await writeFile(path.join(site, 'index.html'), (await readFile(path.join(site, 'index.html'), 'utf8')).replace('page', 'other page'));
  const paged = await writeWorker(template, site);
  assert.notEqual(paged.page, changed.page);
  const { 'index.html': pagedHash, ...pagedOthers } = paged.files;
  assert.notEqual(pagedHash, pageHash);
  assert.deepEqual((await pageBuild()).files, pagedOthers);
});

test('leaves a page without a place for its build as it is', async () => {
  const { page } = await writeWorker(template, site);
  assert.equal(page, null);
  assert.equal(await readFile(path.join(site, 'index.html'), 'utf8'), kSite['index.html']);
  await assert.rejects(readFile(path.join(site, 'build.txt')));
});

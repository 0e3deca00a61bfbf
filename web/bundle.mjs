// Bundles a script of the page's or of the site's worker, and its modules, into the one script that
// the browser runs, by esbuild (ISLES_ESBUILD, or the one on the path): the build's way and the
// tests' alike.

import { execFile } from 'node:child_process';
import { rename, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const kWeb = path.dirname(fileURLToPath(import.meta.url));

/// The script that `entry`, a module of web/, makes with what it imports, as text. `names` maps
/// a bare name that a module imports to the file that it stands for, and `defines` a global name
/// that a module reads to the JSON that it stands for, such as what the build writes.
/// With `source`, that is the entry, read from `entry`'s folder; with `exposing`, the script ends
/// in the value of the entry's exports under that name, for a test to run in a scope of its own.
export function bundle(entry, { names = {}, defines = {}, source, exposing } = {}) {
  const options = [
    '--bundle', '--format=iife', '--charset=utf8', '--log-level=warning',
    // As every script of the page's was before it was a module.
    '--banner:js="use strict";',
    ...Object.entries(names).map(([name, file]) => `--alias:${name}=${path.resolve(file)}`),
    ...Object.entries(defines).map(([name, value]) => `--define:${name}=${value}`),
  ];
  if (exposing) options.push(`--global-name=${exposing}`, `--footer:js=${exposing};`);
  if (!source) options.push(path.resolve(entry));
  return new Promise((resolve, reject) => {
    const child = execFile(process.env.ISLES_ESBUILD || 'esbuild', options,
      { cwd: path.dirname(path.resolve(entry)), maxBuffer: 64 * 1024 * 1024 },
      (error, stdout, stderr) => (error ? reject(new Error(`esbuild: ${stderr || error.message}`)) : resolve(stdout)));
    if (source) child.stdin.end(source);
  });
}

// Usage: bundle.mjs ENTRY OUTPUT [NAME=FILE...], each NAME a bare name that a module imports and
// FILE what it stands for, such as a file that the build writes.
if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [entry, output, ...named] = process.argv.slice(2);
  const names = Object.fromEntries(named.map((pair) => [pair.slice(0, pair.indexOf('=')), pair.slice(pair.indexOf('=') + 1)]));
  if (!entry || !output || named.some((pair) => pair.indexOf('=') <= 0)) {
    console.error('Usage: bundle.mjs ENTRY OUTPUT [NAME=FILE...]');
    process.exit(2);
  }
  try {
    await writeFile(`${output}.part`, await bundle(entry, { names }));
    await rename(`${output}.part`, output);
  } catch (error) {
    console.error(`bundle.mjs: ${error.message}`);
    process.exit(1);
  }
}

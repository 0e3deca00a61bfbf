#!/usr/bin/env node
// Writes the site's page: index.html with its own script, page.js, written in where index.html
// names it, so that a first visit asks for nothing more before the page shows its progress and
// starts the program.
//
// Usage: write_page.mjs PAGE SCRIPT OUTPUT

import { readFile, rename, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTag = '<script src="page.js"></script>';

export function pageWith(html, script) {
  if (html.split(kTag).length !== 2) throw new Error(`the page must name its script once, as ${kTag}`);
  // Either would end the script early, or change how the browser reads the rest of it.
  if (/<\/script|<!--/i.test(script)) throw new Error('the script holds "</script" or "<!--"');
  return html.replace(kTag, () => `<script>\n${script}</script>`);
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [page, script, output] = process.argv.slice(2);
  if (!page || !script || !output) {
    console.error('Usage: write_page.mjs PAGE SCRIPT OUTPUT');
    process.exit(2);
  }
  try {
    const written = pageWith(await readFile(page, 'utf8'), await readFile(script, 'utf8'));
    await writeFile(`${output}.part`, written);
    await rename(`${output}.part`, output);
  } catch (error) {
    console.error(`write_page.mjs: ${error.message}`);
    process.exit(1);
  }
}

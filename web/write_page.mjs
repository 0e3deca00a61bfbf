#!/usr/bin/env node
// Writes the site's page: index.html with what it names written in where it names it, so that a
// first visit asks for nothing more before the page shows its progress and starts the program:
// its own scripts, page.js and the ones that it uses, and its icon.
//
// Usage: write_page.mjs PAGE FILE... OUTPUT, each FILE a script, or a png for an icon

import { readFile, rename, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

/// Puts `written` in place of `named`, which the page must hold once.
function writeIn(page, named, written) {
  if (page.split(named).length !== 2) throw new Error(`the page must name it once, as ${named}`);
  return page.replace(named, () => written);
}

/// `scripts` are [name, text] pairs, and `pictures` [name, bytes] pairs of png files.
export function pageWith(html, scripts, pictures = []) {
  let page = html;
  for (const [name, script] of scripts) {
    // Either would end the script early, or change how the browser reads the rest of it.
    if (/<\/script|<!--/i.test(script)) throw new Error(`${name} holds "</script" or "<!--"`);
    page = writeIn(page, `<script src="${name}"></script>`, `<script>\n${script}</script>`);
  }
  for (const [name, bytes] of pictures) {
    page = writeIn(page, `href="${name}"`, `href="data:image/png;base64,${bytes.toString('base64')}"`);
  }
  return page;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [page, ...rest] = process.argv.slice(2);
  const output = rest.pop();
  if (!page || !output || rest.length === 0) {
    console.error('Usage: write_page.mjs PAGE FILE... OUTPUT');
    process.exit(2);
  }
  try {
    const read = (files, encoding) =>
      Promise.all(files.map(async (file) => [path.basename(file), await readFile(file, encoding)]));
    const isPicture = (file) => file.endsWith('.png');
    const scripts = await read(rest.filter((file) => !isPicture(file)), 'utf8');
    const pictures = await read(rest.filter(isPicture));
    const written = pageWith(await readFile(page, 'utf8'), scripts, pictures);
    await writeFile(`${output}.part`, written);
    await rename(`${output}.part`, output);
  } catch (error) {
    console.error(`write_page.mjs: ${error.message}`);
    process.exit(1);
  }
}

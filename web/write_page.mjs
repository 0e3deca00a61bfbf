#!/usr/bin/env node
// Writes the site's page: index.html with its own scripts, page.js and the ones that it uses,
// written in where index.html names each, so that a first visit asks for nothing more before the
// page shows its progress and starts the program.
//
// Usage: write_page.mjs PAGE SCRIPT... OUTPUT

import { readFile, rename, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const tagOf = (name) => `<script src="${name}"></script>`;

/// `scripts` are [name, text] pairs.
export function pageWith(html, scripts) {
  let page = html;
  for (const [name, script] of scripts) {
    const tag = tagOf(name);
    if (page.split(tag).length !== 2) throw new Error(`the page must name its script once, as ${tag}`);
    // Either would end the script early, or change how the browser reads the rest of it.
    if (/<\/script|<!--/i.test(script)) throw new Error(`${name} holds "</script" or "<!--"`);
    page = page.replace(tag, () => `<script>\n${script}</script>`);
  }
  return page;
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [page, ...rest] = process.argv.slice(2);
  const output = rest.pop();
  if (!page || !output || rest.length === 0) {
    console.error('Usage: write_page.mjs PAGE SCRIPT... OUTPUT');
    process.exit(2);
  }
  try {
    const scripts = await Promise.all(rest.map(async (script) => [path.basename(script), await readFile(script, 'utf8')]));
    const written = pageWith(await readFile(page, 'utf8'), scripts);
    await writeFile(`${output}.part`, written);
    await rename(`${output}.part`, output);
  } catch (error) {
    console.error(`write_page.mjs: ${error.message}`);
    process.exit(1);
  }
}

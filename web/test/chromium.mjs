// Debian's Chromium, headless, drawing WebGL in software.

import { existsSync } from 'node:fs';
import path from 'node:path';

import { chromium } from 'playwright-core';

function onPath(command) {
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    const file = path.join(folder, command);
    if (existsSync(file)) return file;
  }
  throw new Error(`${command} is not on the PATH: set CHROMIUM to the browser's program`);
}

/// CHROMIUM names another browser than the chromium on the PATH. `args` go to it as well.
export function launchChromium({ args = [] } = {}) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM ?? onPath('chromium'),
    args: [
      // WebGL without a graphics card.
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      // Nothing but the page: no updates, no sync, no first-run tour.
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      // Root may not have the sandbox.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      ...args,
    ],
    timeout: 30_000,
  });
}

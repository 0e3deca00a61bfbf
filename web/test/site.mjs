// The built site on the plain server, under a sub-path as a host may put it, and one browser to
// play it in, shared by the tests of one file.

import { mkdir } from 'node:fs/promises';
import { after, before } from 'node:test';

import { serve } from '../serve.mjs';
import { launchChromium } from './chromium.mjs';

/// Holds `browser`, and `served` with its `url`, from before the file's first test to after its
/// last. `shots` is a folder made for the screenshots.
export function siteInBrowser(site, { shots } = {}) {
  const held = { browser: null, served: null };
  before(async () => {
    held.served = await serve(site, { base: '/isles/' });
    held.browser = await launchChromium();
    if (shots) await mkdir(shots, { recursive: true });
  });
  after(async () => {
    await held.browser?.close();
    held.served?.server.close();
  });
  return held;
}

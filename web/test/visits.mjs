// Visits to a site of a test's own, counted at its server, in one browser context after another:
// what the return visits' tests share.

import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { serve } from '../serve.mjs';
import { launchChromium } from './chromium.mjs';
import { Game } from './game.mjs';
import { screens } from './screens.mjs';

export const kFirstLoad = 60_000;
/// The files of a visit have all come once nothing has been asked for this long.
export const kQuiet = 2_000;
/// What a return visit asks for: whether the server holds a new build, by the name that the server
/// gives its build and by the worker, as the page and the browser look for one.
export const kWorker = '/isles/worker.js';
export const kNews = new Set(['/isles/build.txt', kWorker]);

/// A server of its own for each test, which notes the path of every request that it answers, and
/// the range of one for a piece of a file.
export async function serveCounted(folder) {
  const served = await serve(folder, { base: '/isles/' });
  served.asked = [];
  served.server.prependListener('request', (request) => {
    const { range } = request.headers;
    served.asked.push(new URL(request.url, 'http://host').pathname + (range ? ` (${range})` : ''));
  });
  served.stop = () => {
    served.server.closeAllConnections();
    return new Promise((resolve) => served.server.close(resolve));
  };
  return served;
}

/// Once nothing has been asked for a while, the paths asked for since `from`.
export async function askedSince(served, from) {
  for (let count = -1; count !== served.asked.length; await sleep(kQuiet)) count = served.asked.length;
  return served.asked.slice(from);
}

/// A visit in `context`, to the title. The page before it must be gone: it holds the record.
export async function visit(context, served, shots) {
  const game = new Game(await context.newPage(), { shots });
  // The title is what a visit waits for: the page's load event may come later, as the store
  // answers slowly while a new build moves into it.
  await game.page.goto(served.url, { waitUntil: 'commit' });
  await game.waitFor(screens.title, { timeout: kFirstLoad });
  return game;
}

export function newContext(browser, options = {}) {
  return browser.newContext({ viewport: { width: 960, height: 540 }, ...options });
}

/// New contexts, as newContext makes them, of one browser for the tests of a file: launched before
/// the first and closed after the last.
export function contextsOfOneBrowser() {
  let browser;
  before(async () => {
    browser = await launchChromium();
  });
  after(async () => {
    await browser?.close();
  });
  return (options) => newContext(browser, options);
}

/// The names of the builds that the page's store holds.
export const keptNames = (page) =>
  page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('ninety-isles-')));

/// The SHA-256 of the bytes that the page's store keeps of `file`, in hex, or null. The bytes
/// themselves, handed over as numbers, took a busy browser tens of seconds for the program.
export function keptHash(page, file) {
  return page.evaluate(async (wanted) => {
    for (const name of await caches.keys()) {
      const response = await (await caches.open(name)).match(wanted);
      if (!response) continue;
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
      return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
    }
    return null;
  }, file);
}

/// Those of the program and its script, kept unpacked, whose kept copy holds the address that it
/// came from: the browser keeps compiled code only with such a copy.
export const keptAddressed = (page) => page.evaluate(async () => {
  const files = [];
  for (const name of (await caches.keys()).filter((kept) => kept.startsWith('ninety-isles-'))) {
    for (const file of ['ninety-isles.wasm', 'ninety-isles.js']) {
      if ((await (await caches.open(name)).match(file))?.url.endsWith(`/${file}`)) files.push(file);
    }
  }
  return files.sort();
});

/// A copy of `site` to change, which `done` takes away.
export async function copyOf(site) {
  const work = await mkdtemp(path.join(tmpdir(), 'isles-visits-'));
  const copy = path.join(work, 'site');
  await cp(site, copy, { recursive: true });
  return { copy, done: () => rm(work, { recursive: true, force: true }) };
}

/// Adds a comment to the end of a descriptor, or of the page: a file of another build.
export async function comment(folder, file, words) {
  const changed = path.join(folder, file);
  await writeFile(changed, `${await readFile(changed, 'utf8')}\n<!-- ${words} -->\n`);
}

/// Notes in the page the text of every descriptor that came whole, in `islesDescriptors`.
export function noteDescriptors() {
  const fetchOfPage = window.fetch;
  window.islesDescriptors = [];
  window.fetch = async (...args) => {
    const response = await fetchOfPage(...args);
    if (/\.xml$/.test(response.url)) {
      response.clone().text().then((text) => window.islesDescriptors.push(text), () => {});
    }
    return response;
  };
}

/// The text of each descriptor that the page passed on to the game as of its build, as its own
/// timeline says which it checked and took, among those that `noteDescriptors` noted.
export const descriptorsGiven = (page) => page.evaluate(async () => {
  const hashOf = async (text) => {
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text)));
    return Array.from(digest.subarray(0, 8), (byte) => byte.toString(16).padStart(2, '0')).join('');
  };
  const byHash = new Map();
  for (const text of window.islesDescriptors) byHash.set(await hashOf(text), text);
  return performance.getEntriesByName('ninety-isles: file checked', 'mark')
    .map(({ detail }) => detail)
    .filter(({ path: file, ours }) => ours && file.endsWith('.xml'))
    .map(({ hash }) => byHash.get(hash) ?? `(a descriptor that came by no fetch of the page: ${hash})`);
});

#!/usr/bin/env node
// A plain static server for the built site, on 127.0.0.1 only. It sends each file as it lies, with
// its type, its length and that it gives pieces of it (a piece that is asked for says which it is),
// and no other header, none of caching or compression, as any static host would: so what works here
// works there.
//
// With `--no-ranges` it answers every request with the whole file, as some hosts do (Python's
// `http.server` among them): the game must play behind such a host too.
//
// Usage: serve.mjs SITE [--base /PATH/] [--port N] [--no-ranges] [--no-browser]

import { spawn } from 'node:child_process';
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.xml': 'application/xml',
  '.png': 'image/png',
  '.webp': 'image/webp',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.mp3': 'audio/mpeg',
  '.ogg': 'audio/ogg',
  '.txt': 'text/plain; charset=utf-8',
};

/// The player's record lives in the browser under the page's origin, port included, so the same
/// port each time keeps the game. Another is taken only when this one is busy.
export const kPreferredPort = 7090;

/// The file under `root` that a request's path names, or null. Whatever leads out of the site is
/// null: dot segments, in any encoding, and links that point outside.
export async function fileFor(root, base, urlPath) {
  if (!urlPath.startsWith(base)) return null;
  let relative;
  try {
    relative = decodeURIComponent(urlPath.slice(base.length));
  } catch {
    return null;
  }
  const segments = relative.split('/');
  if (segments.some((s) => s === '.' || s === '..' || s.includes('\\') || s.includes('\0'))) {
    return null;
  }
  let file = path.join(root, ...segments);
  try {
    if ((await stat(file)).isDirectory()) file = path.join(file, 'index.html');
    const real = await realpath(file);
    if (!real.startsWith(root + path.sep)) return null;
    return (await stat(real)).isFile() ? real : null;
  } catch {
    return null;
  }
}

function refuse(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  response.end(`${text}\n`);
}

async function answer(root, base, ranges, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    return refuse(response, 405, 'Only GET and HEAD');
  }
  const urlPath = new URL(request.url, 'http://host').pathname;
  if (`${urlPath}/` === base || (urlPath === '/' && base !== '/')) {
    response.writeHead(302, { Location: base });
    return response.end();
  }
  const file = await fileFor(root, base, urlPath);
  if (!file) return refuse(response, 404, 'Not found');
  const { size } = await stat(file);
  const type = kTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
  // A piece, as the game asks for the files that it fetches ahead of need; a host without ranges
  // gives the whole file, and says nothing of ranges.
  const range = ranges ? /^bytes=(\d+)-(\d*)$/.exec(request.headers.range ?? '') : null;
  const start = range ? Number(range[1]) : 0;
  const end = range && range[2] !== '' ? Math.min(Number(range[2]), size - 1) : size - 1;
  if (range && start > end) {
    response.writeHead(416, { 'Content-Range': `bytes */${size}` });
    return response.end();
  }
  response.writeHead(range ? 206 : 200, {
    'Content-Type': type,
    'Content-Length': end - start + 1,
    ...(ranges ? { 'Accept-Ranges': 'bytes' } : {}),
    ...(range ? { 'Content-Range': `bytes ${start}-${end}/${size}` } : {}),
  });
  if (request.method === 'HEAD') return response.end();
  createReadStream(file, range ? { start, end } : {})
    .on('error', () => response.destroy())
    .pipe(response);
}

function listen(server, port) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve(server.address().port);
    });
  });
}

/// Serves the folder `site` under `base` (which begins and ends with a slash) on `port`, or on a
/// free one if that is busy and `port` was only preferred; without `ranges`, as a host that ignores
/// them. Resolves to the server and the site's address.
export async function serve(site, { base = '/', port = 0, strict = false, ranges = true } = {}) {
  if (!base.startsWith('/') || !base.endsWith('/')) throw new Error(`bad base path ${base}`);
  const root = await realpath(site);
  const server = createServer((request, response) => {
    answer(root, base, ranges, request, response).catch(() => {
      if (!response.headersSent) refuse(response, 500, 'Cannot read the file');
      else response.destroy();
    });
  });
  let chosen;
  try {
    chosen = await listen(server, port);
  } catch (error) {
    if (strict || port === 0 || error.code !== 'EADDRINUSE') throw error;
    chosen = await listen(server, 0);
  }
  return { server, url: `http://127.0.0.1:${chosen}${base}` };
}

function parse(args) {
  const options = { site: null, base: '/', port: kPreferredPort, strict: false, browser: true, ranges: true };
  for (let i = 0; i < args.length; ++i) {
    const arg = args[i];
    if (arg === '--no-browser') options.browser = false;
    else if (arg === '--no-ranges') options.ranges = false;
    else if (arg === '--base') options.base = args[++i];
    else if (arg === '--port') [options.port, options.strict] = [Number(args[++i]), true];
    else if (!arg.startsWith('-') && !options.site) options.site = arg;
    else throw new Error(`unknown option ${arg}`);
  }
  if (!options.site) throw new Error('which folder?');
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) {
    throw new Error('the port must be a number up to 65535');
  }
  return options;
}

function openBrowser(url) {
  const failed = () => console.log('No browser could be opened: open the address yourself.');
  const opener = spawn('xdg-open', [url], { stdio: 'ignore' });
  opener.on('error', failed);
  opener.on('exit', (code) => code === 0 || failed());
}

async function main() {
  let options;
  try {
    options = parse(process.argv.slice(2));
  } catch (error) {
    console.error(`serve.mjs: ${error.message}\nUsage: serve.mjs SITE [--base /PATH/] [--port N] [--no-ranges] [--no-browser]`);
    process.exit(2);
  }
  const { url } = await serve(options.site, options);
  if (!url.includes(`:${options.port}/`)) {
    console.log(`Port ${options.port} is busy: a game saved on that port is not seen on this one.`);
  }
  console.log(`The game is at ${url} (Ctrl+C stops it).`);
  if (options.browser) openBrowser(url);
}

if (process.argv[1] && fileURLToPath(import.meta.url) === (await realpath(process.argv[1]))) {
  main().catch((error) => {
    console.error(`serve.mjs: ${error.message}`);
    process.exit(1);
  });
}

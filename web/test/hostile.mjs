// A host that misbehaves as real ones and the networks before them do, on 127.0.0.1, for the
// cases of hostile.test.mjs. It serves a folder of its own under /isles/, as serve.mjs does, and
// asks the case, for each request, how to answer it: `misbehave(ask)` gives nothing for a plain
// answer, or one of
//
//   { silent: true }           no answer at all, the connection held open until the host stops
//   { status: 500 }            that status, and nothing more
//   { delay: ms }              the plain answer, that much later (may go with any other)
//   { cutAfter: n }            the answer's headers and its first n bytes, then the connection cut
//   { bytes: buffer }          these bytes in the place of the file's, as a cache holding another
//                              build's would send them, ranges and all
//   { range: 'one off' }       a piece one byte later than the one asked for, labelled so
//   { range: 'unknown length' } the piece asked for, its length given as `bytes a-b/*`
//   { range: 'ignored' }       the whole file, 200, whatever the range
//   { range: 'short' }         the piece's length promised, its last byte never sent
//   { then: () => ... }        called once the answer has been sent (may go with any other)
//   { page: true }             the site's index.html, 200 and typed as a page, as a host of
//                              single-page sites answers a file that it does not have
//
// where `ask` is { file, range, method, headers, count, folder }: the file's address in the site,
// the Range asked for or undefined, how many times this file has been asked for, this one
// included, and the folder served. Whatever the host does, `host.sent` counts the bytes of each
// file's bodies.
//
// Options for the whole host: `gzip` sends each `.gz` file with `Content-Encoding: gzip` under the
// type of the file inside, as a host that unpacks by header does; `validators` gives an ETag and a
// Last-Modified, answers If-None-Match and If-Modified-Since with 304 and honours If-Range;
// `maxAge` sends Cache-Control with that max-age; `fixedTimes` gives every file the same time, as
// a reproducible build keeps them, so that an ETag of the time and the length changes only with the
// length; `noStore` sends `Cache-Control: no-store` and `Vary: *` with every answer; `pageForMissing`
// answers a file that the folder does not have with its index.html, as `{ page: true }` does.

import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

import { fileFor } from '../serve.mjs';

export const kBase = '/isles/';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.xml': 'application/xml',
  '.wasm': 'application/wasm',
  '.webp': 'image/webp',
  '.mp3': 'audio/mpeg',
  '.otf': 'font/otf',
};

const typeOf = (name) => kTypes[path.extname(name).toLowerCase()] ?? 'application/octet-stream';

/// The range `bytes=a-b` of a file of `size`, as [start, end] inclusive, or null if there is none
/// or it lies past the end.
function rangeOf(header, size) {
  const range = /^bytes=(\d+)-(\d*)$/.exec(header ?? '');
  if (!range) return null;
  const start = Number(range[1]);
  const end = range[2] !== '' ? Math.min(Number(range[2]), size - 1) : size - 1;
  return start <= end ? [start, end] : null;
}

export async function hostileHost(folder, {
  misbehave = () => null, gzip = false, validators = false, maxAge, fixedTimes = false, noStore = false, pageForMissing = false,
} = {}) {
  const host = {
    folder,
    misbehave,
    /// Every request, as `path (range)`, in the order that they came.
    asked: [],
    /// The bytes of the bodies sent of each file, by its address in the site.
    sent: new Map(),
    counts: new Map(),
  };
  const held = new Set();
  const answer = async (request, response) => {
    const urlPath = new URL(request.url, 'http://host').pathname;
    const { range } = request.headers;
    host.asked.push(urlPath + (range ? ` (${range})` : ''));
    const inSite = urlPath.startsWith(kBase);
    let real = await fileFor(path.resolve(folder), kBase, urlPath);
    if (!real && !(inSite && pageForMissing)) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      return response.end('Not found\n');
    }
    const file = urlPath.slice(kBase.length) || 'index.html';
    const count = (host.counts.get(file) ?? 0) + 1;
    host.counts.set(file, count);
    const how = host.misbehave({ file, range, method: request.method, headers: request.headers, count, folder }) ?? {};
    const asPage = Boolean(how.page || !real);
    if (asPage) real = path.join(folder, 'index.html');
    if (how.delay) await sleep(how.delay);
    if (how.silent) {
      held.add(response);
      return;
    }
    if (how.status) {
      response.writeHead(how.status, { 'Content-Type': 'text/plain' });
      return response.end(`${how.status}\n`);
    }
    const { size, mtime: modifiedAt } = await stat(real);
    const mtime = fixedTimes ? new Date(Date.UTC(2000, 0, 1)) : modifiedAt;
    const bytes = how.bytes ?? (await readFile(real));
    const headers = { 'Accept-Ranges': 'bytes' };
    const packed = gzip && file.endsWith('.gz');
    headers['Content-Type'] = typeOf(asPage ? 'index.html' : packed ? file.slice(0, -3) : file);
    if (packed) headers['Content-Encoding'] = 'gzip';
    if (maxAge !== undefined) headers['Cache-Control'] = `max-age=${maxAge}`;
    if (noStore) Object.assign(headers, { 'Cache-Control': 'no-store', Vary: '*' });
    const etag = `"${Math.floor(mtime.getTime()).toString(16)}-${size.toString(16)}"`;
    const modified = new Date(Math.floor(mtime.getTime() / 1000) * 1000).toUTCString();
    if (validators) {
      headers.ETag = etag;
      headers['Last-Modified'] = modified;
      const none = request.headers['if-none-match'];
      const since = request.headers['if-modified-since'];
      if ((none && none === etag) || (!none && since && Date.parse(since) >= Date.parse(modified))) {
        response.writeHead(304, headers);
        return response.end();
      }
    }
    let piece = rangeOf(range, bytes.length);
    const ifRange = request.headers['if-range'];
    if (validators && ifRange && ifRange !== etag && ifRange !== modified) piece = null;
    if (how.range === 'ignored') piece = null;
    if (range && !piece && how.range !== 'ignored' && !(validators && ifRange)) {
      response.writeHead(416, { 'Content-Range': `bytes */${bytes.length}` });
      return response.end();
    }
    let body = bytes;
    if (piece) {
      let [start, end] = piece;
      if (how.range === 'one off') [start, end] = [start + 1, Math.min(end + 1, bytes.length - 1)];
      body = bytes.subarray(start, end + 1);
      headers['Content-Range'] = `bytes ${start}-${end}/${how.range === 'unknown length' ? '*' : bytes.length}`;
    }
    headers['Content-Length'] = String(body.length);
    if (how.range === 'short') body = body.subarray(0, body.length - 1);
    if (how.cutAfter !== undefined) body = body.subarray(0, how.cutAfter);
    response.writeHead(piece ? 206 : 200, headers);
    if (request.method === 'HEAD') return response.end();
    host.sent.set(file, (host.sent.get(file) ?? 0) + body.length);
    if (how.cutAfter !== undefined || how.range === 'short') {
      response.write(body, () => response.destroy());
      return;
    }
    response.end(body, () => how.then?.());
  };
  const server = createServer((request, response) => {
    answer(request, response).catch(() => response.destroy());
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  host.url = `http://127.0.0.1:${server.address().port}${kBase}`;
  host.stop = () => {
    for (const response of held) response.destroy();
    server.closeAllConnections();
    return new Promise((resolve) => server.close(resolve));
  };
  /// The bytes sent of every file, all told.
  host.sentInAll = () => [...host.sent.values()].reduce((sum, bytes) => sum + bytes, 0);
  return host;
}

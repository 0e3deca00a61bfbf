// The static server: what it gives, and that nothing outside the site can be reached through it.

import assert from 'node:assert/strict';
import { mkdtemp, mkdir, rm, symlink, writeFile } from 'node:fs/promises';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { serve } from '../serve.mjs';

/// Sends the path exactly as written: fetch() would tidy away the dot segments that are the point.
function get(url, rawPath, method = 'GET', headers = {}) {
  const { port } = new URL(url);
  return new Promise((resolve, reject) => {
    const sent = request({ host: '127.0.0.1', port, path: rawPath, method, headers }, (response) => {
      let body = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body }));
    });
    sent.on('error', reject);
    sent.end();
  });
}

describe('the static server', () => {
  let work, site, served, under, whole;

  before(async () => {
    work = await mkdtemp(path.join(tmpdir(), 'serve-test-'));
    site = path.join(work, 'site');
    await mkdir(path.join(site, 'head', 'sd'), { recursive: true });
    await mkdir(path.join(site, 'empty'));
    await writeFile(path.join(site, 'index.html'), '<title>page</title>');
    await writeFile(path.join(site, 'game.wasm'), 'wasm');
    await writeFile(path.join(site, 'head', 'sd', 'atlas menu.xml'), '<atlas/>');
    await writeFile(path.join(work, 'secret.txt'), 'secret');
    await symlink(path.join(work, 'secret.txt'), path.join(site, 'outside.txt'));
    await symlink(path.join(site, 'game.wasm'), path.join(site, 'inside.wasm'));
    served = await serve(site);
    under = await serve(site, { base: '/isles/' });
    whole = await serve(site, { ranges: false });
  });

  after(async () => {
    served.server.close();
    under.server.close();
    whole.server.close();
    await rm(work, { recursive: true });
  });

  test('gives the files of the site with their types, and only the plain headers', async () => {
    const cases = [
      ['/', 'text/html; charset=utf-8', '<title>page</title>'],
      ['/game.wasm', 'application/wasm', 'wasm'],
      ['/head/sd/atlas%20menu.xml', 'application/xml', '<atlas/>'],
      ['/inside.wasm?v=2', 'application/wasm', 'wasm'],
    ];
    for (const [asked, type, body] of cases) {
      const answer = await get(served.url, asked);
      assert.equal(answer.status, 200, asked);
      assert.equal(answer.headers['content-type'], type, asked);
      assert.equal(answer.body, body, asked);
      assert.deepEqual(
        Object.keys(answer.headers).filter((name) => name.startsWith('cross-origin')),
        [],
      );
    }
    const head = await get(served.url, '/game.wasm', 'HEAD');
    assert.equal(head.headers['content-length'], '4');
    assert.equal(head.body, '');
  });

  test('reaches nothing outside the site, however the way out is spelt', async () => {
    const ways = [
      '/../secret.txt',
      '/head/../../secret.txt',
      '/%2e%2e/secret.txt',
      '/%2E%2E%2Fsecret.txt',
      '/head%2F..%2F..%2Fsecret.txt',
      '/..%5Csecret.txt',
      '/outside.txt',
      '/index.html%00.txt',
      '/%E0%A4%A',
      '/empty/',
      '/missing.js',
    ];
    for (const way of ways) {
      const answer = await get(served.url, way);
      assert.equal(answer.status, 404, way);
      assert.doesNotMatch(answer.body, /secret/, way);
    }
    assert.equal((await get(served.url, '/index.html', 'POST')).status, 405);
  });

  test('serves from a sub-path, and nothing beside it', async () => {
    assert.match(under.url, /^http:\/\/127\.0\.0\.1:\d+\/isles\/$/);
    assert.equal((await get(under.url, '/isles/')).body, '<title>page</title>');
    assert.equal((await get(under.url, '/isles/game.wasm')).body, 'wasm');
    assert.equal((await get(under.url, '/isles')).headers.location, '/isles/');
    assert.equal((await get(under.url, '/')).headers.location, '/isles/');
    assert.equal((await get(under.url, '/game.wasm')).status, 404);
    assert.equal((await get(under.url, '/isles/../game.wasm')).status, 404);
  });

  test('gives the pieces asked for, or the whole file as a host without ranges does', async () => {
    const cases = [
      [served, 'bytes=1-2', 206, 'as', 'bytes 1-2/4', 'bytes'],
      [served, 'bytes=2-', 206, 'sm', 'bytes 2-3/4', 'bytes'],
      [served, 'bytes=9-', 416, '', 'bytes */4', undefined],
      [whole, 'bytes=1-2', 200, 'wasm', undefined, undefined],
      [whole, 'bytes=9-', 200, 'wasm', undefined, undefined],
    ];
    for (const [host, range, status, body, contentRange, acceptRanges] of cases) {
      const answer = await get(host.url, '/game.wasm', 'GET', { range });
      const what = `${range} of ${host === whole ? 'a host without ranges' : 'the server'}`;
      assert.equal(answer.status, status, what);
      assert.equal(answer.body, body, what);
      assert.equal(answer.headers['content-range'], contentRange, what);
      assert.equal(answer.headers['accept-ranges'], acceptRanges, what);
    }
  });

  test('takes a free port when the preferred one is busy, unless it was demanded', async () => {
    const port = new URL(served.url).port;
    const other = await serve(site, { port: Number(port) });
    other.server.close();
    assert.notEqual(new URL(other.url).port, port);
    await assert.rejects(serve(site, { port: Number(port), strict: true }), { code: 'EADDRINUSE' });
  });
});

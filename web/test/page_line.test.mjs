// The page's line, in Node, on a clock that the test moves: its one estimate of the line's rate,
// which the page's first files and the program's requests both go by, and the turns of the groups
// of what the page asks for before the program.

import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

import { bundle } from '../bundle.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const file = path.join(root, 'web/page/line.js');
const source = await bundle(file, { source: 'export { line } from "./line.js";', exposing: 'paged' });

/// A new page's line, whose navigation took `roundTrip` ms, and its clock.
function lineOf({ roundTrip } = {}) {
  const clock = { now: 0 };
  const navigation = roundTrip === undefined ? [] : [{ requestStart: 0, responseStart: roundTrip }];
  const performance = { now: () => clock.now, getEntriesByType: () => navigation };
  const { line } = vm.runInNewContext(source, { performance, Math }, { filename: file });
  return { line, clock };
}

const kKB = 1024;

test('the line\'s rate is its bytes over the time that it had requests on it, unknown until enough has come', () => {
  const cases = [
    {
      name: 'one answer, 64 KB in a second',
      walk: (line, clock) => {
        const one = line.note();
        one.answered(64 * kKB);
        for (let ms = 100; ms <= 1000; ms += 100) {
          clock.now = ms;
          one.took(6.4 * kKB);
        }
        one.over();
      },
      rate: 64 * kKB / 1000,
    },
    {
      name: 'two answers that share it, 32 KB each in the same second',
      walk: (line, clock) => {
        const both = [line.note(), line.note()];
        for (let ms = 100; ms <= 1000; ms += 100) {
          clock.now = ms;
          for (const one of both) one.took(3.2 * kKB);
        }
        for (const one of both) one.over();
      },
      rate: 64 * kKB / 1000,
    },
    {
      name: 'two answers of a second each, with the line idle for five between',
      walk: (line, clock) => {
        for (const start of [0, 6000]) {
          clock.now = start;
          const one = line.note();
          for (let ms = 100; ms <= 1000; ms += 100) {
            clock.now = start + ms;
            one.took(3.2 * kKB);
          }
          one.over();
        }
      },
      rate: 32 * kKB / 1000,
    },
    {
      name: 'no more than a rate sample\'s bytes, which tell more of the round trip',
      walk: (line, clock) => {
        const one = line.note();
        clock.now = 10;
        one.took(12 * kKB);
        one.over();
      },
      rate: 0,
    },
  ];
  for (const { name, walk, rate } of cases) {
    const { line, clock } = lineOf();
    assert.equal(line.rate(), 0, name);
    walk(line, clock);
    assert.ok(Math.abs(line.rate() - rate) <= rate * 0.01, `${name}: ${line.rate()} B/ms, not ${rate}`);
  }
});

test('the line\'s rate follows a line that slows down', () => {
  const { line, clock } = lineOf();
  const one = line.note();
  // 100 KB/s for four seconds, then 10 KB/s for six: 46 KB/s over all.
  for (let ms = 100; ms <= 10_000; ms += 100) {
    clock.now = ms;
    one.took((ms <= 4000 ? 10 : 1) * kKB);
  }
  const slow = 10 * kKB / 1000;
  assert.ok(line.rate() < 1.5 * slow, `${line.rate()} B/ms, where the line brings ${slow}`);
});

test('a group goes once what is on its way would take about a round trip, and each in its turn', () => {
  const { line, clock } = lineOf({ roundTrip: 100 });
  const started = [];
  // The first goes at once, as nothing is on its way.
  line.then(() => started.push('loader'));
  assert.deepEqual(started, ['loader']);
  const program = line.note();
  // A request whose length is not known yet holds the next back.
  line.then(() => started.push('title'));
  assert.deepEqual(started, ['loader']);
  clock.now = 100;
  program.answered(1000 * kKB);
  // At 0.875 KB a ms, the 300 KB still to come take far more than the round trip.
  clock.now = 800;
  program.took(700 * kKB);
  assert.deepEqual(started, ['loader']);
  // And the last 80 KB about one.
  clock.now = 1000;
  program.took(220 * kKB);
  assert.deepEqual(started, ['loader', 'title']);
  program.over();
});

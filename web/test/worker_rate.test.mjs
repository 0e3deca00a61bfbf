// The site's worker's line, in Node, on a clock that the test moves: the patience that its one
// estimate of the line's rate gives a whole fetch for what is still to come.

import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

import { bundle } from '../bundle.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const file = path.join(root, 'web/worker/rate.js');
const source = await bundle(file, { source: 'export { learnRate, patienceFor } from "./rate.js";', exposing: 'rate' });
const rules = JSON.parse(await readFile(path.join(root, 'src/host/line_rules.json'), 'utf8'));

const kKB = 1024;

test('a whole fetch\'s patience goes by the bytes of the worker\'s answers over the time that they had the line', () => {
  const cases = [
    {
      name: 'one answer, 64 KB in a second',
      answers: [{ sent: 0, ended: 1000, bytes: 64 * kKB }],
      secondsPerByte: 1 / (64 * kKB),
    },
    {
      name: 'two answers that shared it, 32 KB each in the same second',
      answers: [{ sent: 0, ended: 1000, bytes: 32 * kKB }, { sent: 0, ended: 1000, bytes: 32 * kKB }],
      secondsPerByte: 1 / (64 * kKB),
    },
    {
      name: 'two answers of a second each, with the line idle for five between',
      answers: [{ sent: 0, ended: 1000, bytes: 32 * kKB }, { sent: 6000, ended: 7000, bytes: 32 * kKB }],
      secondsPerByte: 1 / (32 * kKB),
    },
    {
      name: 'no more than a rate sample\'s bytes, which tell more of the round trip: the first rate',
      answers: [{ sent: 0, ended: 10, bytes: 12 * kKB }],
      secondsPerByte: rules.firstSecondsPerByte,
    },
  ];
  const coming = 1024 * kKB;
  for (const { name, answers, secondsPerByte } of cases) {
    const clock = { now: 0 };
    const { learnRate, patienceFor } = vm.runInNewContext(source, { performance: { now: () => clock.now }, Math }, { filename: file });
    assert.equal(patienceFor(coming), rules.wholePatience + rules.slack * coming * rules.firstSecondsPerByte, name);
    for (const { sent, ended, bytes } of answers) {
      clock.now = ended;
      learnRate(sent, bytes);
    }
    const expected = rules.wholePatience + rules.slack * coming * secondsPerByte;
    assert.ok(Math.abs(patienceFor(coming) - expected) <= expected * 0.01, `${name}: ${patienceFor(coming)} s, not ${expected}`);
    assert.equal(patienceFor(-5), rules.wholePatience, name);
  }
});

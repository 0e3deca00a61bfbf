// The line as the site's worker's own fetches find it: one rate for the worker, learnt from the
// answers that it fetches, and the patience that the rate gives a fetch for what is still to come.

import { kLine } from "../common/rules.js";

/// What a whole fetch may go without a byte, however little is still to come, in seconds
/// (`wholePatience`): a stalled connection is broken off after it, while a slow line that brings
/// nothing for a while, its bytes held behind others', is waited out. How many times longer than
/// the line's rate says the rest of a file may take (`slack`), the rate that the line is taken to
/// have until it has shown its own (`firstSecondsPerByte`), the least answer that tells the rate
/// (`rateSample`) and how much each moves it (`rateWeight`) are the line's own.
const { wholePatience, slack, firstSecondsPerByte, rateSample, rateWeight } = kLine;

/// What a byte has taken on the line, in seconds, as the answers so far have shown it.
let secondsPerByte = null;

/// Learns from an answer of `bytes` that began `sent` (performance.now()) and has just ended.
export function learnRate(sent, bytes) {
  const took = (performance.now() - sent) / 1000;
  if (bytes < rateSample || took <= 0) return;
  const sample = took / bytes;
  secondsPerByte = secondsPerByte === null ? sample : secondsPerByte * (1 - rateWeight) + sample * rateWeight;
}

/// What a fetch may go without a byte while `bytes` are still to come, in seconds.
export const patienceFor = (bytes) => wholePatience + slack * Math.max(bytes, 0) * (secondsPerByte ?? firstSecondsPerByte);


// The rate of one line that several requests share, as their answers show it, counted as the
// program's line counts its own (host/line_rate.h): the bytes of all of them over the time that the
// line had any of them on it, however many shared it, with recent answers counting for more. Each
// thread that sends over the line keeps one: the page's (page/line.js), the site's worker's
// (worker/rate.js).

import { kLine } from "./rules.js";

/// A new estimate, knowing nothing of the line yet.
export function lineRate() {
  let bytes = 0;
  let busy = 0; // In ms.
  let lastAnswer = null;
  return {
    /// `count` bytes came at `now` (ms, performance.now()), on a line that has had a request on it
    /// since `busyFrom` at the latest: it is counted busy since then or since the answer before,
    /// whichever came later, and not while it stood idle between two answers.
    answered(busyFrom, now, count) {
      const from = lastAnswer === null ? busyFrom : Math.max(busyFrom, lastAnswer);
      lastAnswer = now;
      const time = Math.max(now - from, 0);
      // What the answers showed counts for less and less over kLine.rateMemory seconds of the
      // line's busy time.
      const kept = Math.exp(-time / (1000 * kLine.rateMemory));
      bytes = bytes * kept + count;
      busy = busy * kept + time;
    },
    /// What a byte takes the line in seconds, once its answers have brought a rate sample's bytes
    /// (kLine.rateSample), as a few small answers tell more of the round trip than of the rate;
    /// null until then.
    secondsPerByte: () => (bytes >= kLine.rateSample && busy > 0 ? busy / 1000 / bytes : null),
  };
}

// The page's line: every request of the page's thread on it, the program's download, the game's
// first files and the program's own requests alike (requests.js), and the one estimate of its rate
// and round trip that they show, so that each group of what the page will surely need goes in its
// turn and the program's requests know when an answer is all but in.

import { kLine } from "../shared/rules.js";

// The line as the page's requests find it, so that what the page will surely need is asked for in
// turn and yet without a pause between: a group of files is asked for once the bytes still to come
// of those on their way would take about a round trip, the time that the group's first bytes take
// to come. A request whose length is not known yet counts as far from done. The round trip is the
// page's own, and then the shortest of the game's files that the page asked for: the program and
// its script may come from the page's preload, already there.
//
// The rate is the bytes of all the answers over the time that the line had answers coming, so
// that two answers that share it are not taken for a slower line; it is not known (0) until
// kLine.rateSample bytes have come, as a few small answers tell more of the round trip than of the
// rate.
export const line = (() => {
  const page = performance.getEntriesByType?.("navigation")[0];
  let roundTrip = page?.responseStart > page?.requestStart ? page.responseStart - page.requestStart : Infinity;
  let bytes = 0;
  // The time that the line had answers coming, in ms: `busy` before the answers now coming began.
  let busy = 0;
  let busySince = 0;
  let answering = 0;
  const coming = new Set();
  const groups = [];
  const rate = () => {
    if (bytes < kLine.rateSample) return 0;
    const time = busy + (answering > 0 ? performance.now() - busySince : 0);
    return bytes / Math.max(1, time);
  };
  const nearlyIn = () => {
    let left = 0;
    for (const request of coming) left += request.left;
    if (left === 0) return true;
    return left <= rate() * roundTrip;
  };
  const next = () => {
    while (groups.length && nearlyIn()) groups.shift()();
  };
  return {
    /// Starts `group` in its turn, after every group before it.
    then(group) {
      groups.push(group);
      next();
    },
    /// The line's rate in bytes a millisecond, or 0 while it has not shown one.
    rate,
    /// A request on its way: told of its answer's length (0 if unknown), of each piece of its
    /// body, and that it is over, whichever way. `timed` if its answer times the round trip.
    note({ timed = false } = {}) {
      const asked = performance.now();
      const request = { left: Infinity, answered: false };
      coming.add(request);
      return {
        answered(length) {
          const now = performance.now();
          if (timed) roundTrip = Math.min(roundTrip, now - asked);
          if (!request.answered && coming.has(request)) {
            request.answered = true;
            if (answering++ === 0) busySince = now;
          }
          request.left = length > 0 ? length : Infinity;
          next();
        },
        took(count) {
          bytes += count;
          request.left = Math.max(0, request.left - count);
          next();
        },
        over() {
          if (!coming.delete(request)) return;
          if (request.answered && --answering === 0) busy += performance.now() - busySince;
          next();
        },
      };
    },
  };
})();

// The page's line: every request of the page's thread on it, the program's download, the game's
// first files and the program's own requests alike (requests.js), and the one estimate of its rate
// and round trip that they show, so that each group of what the page will surely need goes in its
// turn and the program's requests know when an answer is all but in.

import { lineRate } from "../common/line_rate.js";

// The line as the page's requests find it, so that what the page will surely need is asked for in
// turn and yet without a pause between: a group of files is asked for once the bytes still to come
// of those on their way would take about a round trip, the time that the group's first bytes take
// to come. A request whose length is not known yet counts as far from done. The round trip is the
// page's own, and then the shortest of the game's files that the page asked for: the program and
// its script may come from what the page's head asked for, already there.
//
// The rate is the line's, counted as the program's line counts its own (common/line_rate.js); it
// is not known (0) until a rate sample's bytes have come.
export const line = (() => {
  const page = performance.getEntriesByType?.("navigation")[0];
  let roundTrip = page?.responseStart > page?.requestStart ? page.responseStart - page.requestStart : Infinity;
  const coming = new Set();
  const groups = [];
  const shown = lineRate();
  /// `count` bytes have come: the line was busy for them since the first request still on it was
  /// sent at the latest.
  const learn = (count) => {
    const now = performance.now();
    let from = now;
    for (const request of coming) from = Math.min(from, request.asked);
    shown.answered(from, now, count);
  };
  const rate = () => {
    const secondsPerByte = shown.secondsPerByte();
    return secondsPerByte === null ? 0 : 1 / (1000 * secondsPerByte);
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
      const request = { left: Infinity, asked: performance.now() };
      coming.add(request);
      return {
        answered(length) {
          if (timed) roundTrip = Math.min(roundTrip, performance.now() - request.asked);
          request.left = length > 0 ? length : Infinity;
          next();
        },
        took(count) {
          learn(count);
          request.left = Math.max(0, request.left - count);
          next();
        },
        over() {
          if (coming.delete(request)) next();
        },
      };
    },
  };
})();

// The page's own line: what its requests for the program and the game's first files show of the
// round trip and the rate, so that each group of what the page will surely need goes in its turn.

// The line as the page's own requests find it, so that what the page will surely need is asked
// for in turn and yet without a pause between: a group of files is asked for once the bytes
// still to come of those on their way would take about a round trip, the time that the group's
// first bytes take to come. A request whose length is not known yet counts as far from done.
// The round trip is the page's own, and then the shortest of the game's files that the page
// asked for: the program and its script may come from the page's preload, already there.
export const line = (() => {
  const page = performance.getEntriesByType?.("navigation")[0];
  let roundTrip = page?.responseStart > page?.requestStart ? page.responseStart - page.requestStart : Infinity;
  let firstAnswer = 0;
  let bytes = 0;
  const coming = new Set();
  const groups = [];
  const nearlyIn = () => {
    let left = 0;
    for (const request of coming) left += request.left;
    if (left === 0) return true;
    const rate = bytes / Math.max(1, performance.now() - firstAnswer);
    return left <= rate * roundTrip;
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
    /// A request on its way: told of its answer's length (0 if unknown), of each piece of its
    /// body, and that it is over, whichever way. `timed` if its answer times the round trip.
    note({ timed = false } = {}) {
      const asked = performance.now();
      const request = { left: Infinity };
      coming.add(request);
      return {
        answered(length) {
          const now = performance.now();
          if (timed) roundTrip = Math.min(roundTrip, now - asked);
          firstAnswer ||= now;
          request.left = length > 0 ? length : Infinity;
          next();
        },
        took(count) {
          bytes += count;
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

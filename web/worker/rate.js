// The line as the site's worker's own fetches find it: the one estimate of the line's rate of the
// worker's thread, counted as the page and the program count theirs (common/line_rate.js), of the
// answers that it fetches, and the patience that the rate gives a fetch for what is still to come.

import { lineRate } from "../common/line_rate.js";
import { kLine } from "../common/rules.js";

/// What a whole fetch may go without a byte, however little is still to come, in seconds
/// (`wholePatience`): a stalled connection is broken off after it, while a slow line that brings
/// nothing for a while, its bytes held behind others', is waited out. How many times longer than
/// the line's rate says the rest of a file may take (`slack`), and the rate that the line is taken
/// to have until it has shown its own (`firstSecondsPerByte`), are the line's own.
const { wholePatience, slack, firstSecondsPerByte } = kLine;

const shown = lineRate();

/// Learns from an answer of `bytes` that was sent at `sent` (performance.now()) and has just ended:
/// the line had a request on it since then at the latest.
export function learnRate(sent, bytes) {
  shown.answered(sent, performance.now(), bytes);
}

/// What a fetch may go without a byte while `bytes` are still to come, in seconds.
export const patienceFor = (bytes) => wholePatience + slack * Math.max(bytes, 0) * (shown.secondsPerByte() ?? firstSecondsPerByte);

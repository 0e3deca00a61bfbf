// The rules of the line that the program, the page and the site's worker share, each written once,
// in src/host/line_rules.json, from which the build also writes the program's header
// (host/line_rules.h): numbers in seconds and bytes, as the program counts them.

import rules from "../../src/host/line_rules.json";

export const kLine = Object.freeze({
  ...rules,
  /// Whether an answer's `status` is passing trouble, waited out: no answer at all (0), a timeout,
  /// too many requests, or trouble of the server's own.
  passes: (status) => rules.passing.includes(status) || status >= rules.passingFrom,
  /// Seconds before what waits is asked for again after `tries` with trouble, from 0: the waits in
  /// turn, and then the last of them again and again.
  againAfter: (tries) => rules.waits[Math.min(tries, rules.waits.length - 1)],
  /// What the site's worker answers with, by name, as the program takes it (Answer).
  answer: Object.fromEntries(rules.answers.map((name, number) => [name, number])),
});

// The page's own requests for the game's first files, which it makes as the program comes, so that
// the line never stands idle from the program to the title.

import { firstFilesIn } from "./first_files.js";
import { line } from "./line.js";

// The game's own files that the page asks for ahead of the program, as the line allows, each
// group in its turn: what the game's loader shows, then what its title does. The program's own
// requests take these answers (`takeFirstFile`, requests.js) rather than ask again; one that fails
// here is asked for again by the program, as if never asked. A picture is decoded as soon as it
// is in (`decodeAhead`, pictures.js), for the program to take once it asks. The program's request
// that takes an answer still on its way is told of each of its bytes, and may break it off, as
// it does its own once it has waited too long.
const requested = new Map();
// Every name asked for and not let go since, and those that the page means to ask for now.
const asked = new Set();
let aimed = new Set();
// Each is marked on the page's timeline as it is asked for, and as the program takes it, for
// whoever looks at the page's way to its title.
const kAsked = "ninety-isles: first file asked";
const kTaken = "ninety-isles: first file taken";
const fetchFirstFile = async (name, taker, decodeAhead) => {
  const noted = line.note({ timed: true });
  try {
    const response = await fetch(name, { signal: taker.controller.signal });
    noted.answered(Number(response.headers.get("Content-Length")) || 0);
    if (!response.ok || !response.body) return response;
    const chunks = [];
    const reader = response.body.getReader();
    let length = 0;
    for (let read = await reader.read(); !read.done; read = await reader.read()) {
      chunks.push(read.value);
      length += read.value.byteLength;
      noted.took(read.value.byteLength);
      taker.took?.();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    if (response.status === 200 && name.endsWith(".webp")) decodeAhead?.(name, bytes);
    // Neither the program nor the decoding changes the bytes that the other reads.
    const { status, statusText, headers } = response;
    return new Response(bytes, { status, statusText, headers });
  } finally {
    noted.over();
  }
};
/// Asks for each of `groups` in its turn; `decodeAhead(name, bytes)` decodes a picture as it comes.
/// Asked again, with the files of another tier of pictures, it asks for those that it has not yet,
/// and lets go of what it asked for before and is not among them, as well as of each of those
/// still to be asked: gives their names, for their pictures decoded ahead to be let go as well.
export const askForFirstFiles = (groups, decodeAhead) => {
  const wanted = new Set(groups.flat());
  const dropped = [];
  for (const [name, { taker }] of requested) {
    if (wanted.has(name)) continue;
    taker.controller.abort();
    requested.delete(name);
    asked.delete(name);
    dropped.push(name);
  }
  aimed = wanted;
  for (const group of groups) {
    line.then(() => {
      for (const name of group) {
        if (!aimed.has(name) || asked.has(name)) continue;
        const taker = { controller: new AbortController(), took: null };
        const answer = fetchFirstFile(name, taker, decodeAhead);
        answer.catch(() => {});
        requested.set(name, { answer, taker });
        asked.add(name);
        performance.mark(kAsked, { detail: name });
      }
    });
  }
  return dropped;
};
/// The answer to the page's own request for the first file `name`, once, or nothing. Until it is
/// in, `took` is called at each piece of its body, and `signal`, once aborted, breaks it off.
export const takeFirstFile = (name, { signal, took } = {}) => {
  asked.add(name);  // The program's own from now on, whether the page had asked for it yet or not.
  const found = requested.get(name);
  if (!found) return undefined;
  requested.delete(name);
  performance.mark(kTaken, { detail: name });
  found.taker.took = took;
  signal?.addEventListener("abort", () => found.taker.controller.abort(), { once: true });
  return found.answer;
};

// What the game's loader and then its title wait for in `tier` ("sd" or "hd"), asked for as the
// program comes: the line then never stands idle from the program to the title.
export const titleFiles = (tier) => {
  // The browser opens a few connections to the server at a time, and a request beyond them goes
  // out only once one of those is over: the line is idle if all that is on its way ends at once
  // while more waits. The title's files are asked for once the loader's have all been answered
  // and are nearly in, so the loader's small descriptors go first, to be answered at once; the
  // title's pictures go first, so that its descriptors wait while the pictures are coming.
  const [loader, title] = firstFilesIn(tier);
  return [
    [...loader.descriptors, ...loader.pictures],
    [...title.pictures, ...title.descriptors],
  ];
};

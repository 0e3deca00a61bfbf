// The program's download: its files, each counted as it comes and unpacked as it comes, the program
// compiled as it streams in, its script run, and a download in trouble said and tried again.

import { relayed } from "../shared/streams.js";
import { kLine } from "../shared/rules.js";
import { Failure, isFailed, shownProgress, words } from "./cover.js";
import { line } from "./line.js";

// The program's files, each counted as it comes, so that a download that the connection cuts
// short is told from a file that is broken. One cut short is tried again, a few times; one that
// stands still is said to, as the game's own loader says it.
const kTries = 3;
const kStill = 5000;
class CutShort extends Error {}
// An answer of a server in passing trouble (busy, timed out, failing for now) is waited out: the
// file is asked for again after a while, longer each time, however long the trouble lasts
// (kLine.againAfter).
class ServerTrouble extends Error {}

const serverSays = (name, status) => status === 404
  ? name + " is missing: the server has no such file"
  : "The server could not send " + name + ": it answers " + status;
const download = async (name, counts) => {
  const { body, unpackedOnItsWay } = await streamed(name, counts);
  // The body errs only where it was cut short.
  return { body: await new Response(body).blob().catch(() => { throw new CutShort(); }), unpackedOnItsWay };
};
// A host that sends the program with `Content-Encoding: gzip` has the browser unpack it on its
// way; one that packs it again on its way leaves it packed once.
const unpackedBody = async (body, unpackedOnItsWay) => {
  const gunzip = (stream) => stream.pipeThrough(new DecompressionStream("gzip"));
  if (!unpackedOnItsWay) return gunzip(body);
  const reader = body.getReader();
  const first = await reader.read();
  const whole = relayed(reader, { first });
  const head = first.value ?? new Uint8Array(0);
  return head[0] === 0x1f && head[1] === 0x8b ? gunzip(whole) : whole;
};
const unpack = async ({ body, unpackedOnItsWay }) =>
  new Response(await unpackedBody(body.stream(), unpackedOnItsWay)).arrayBuffer();
/// The body of the server's answer for `name`, counted as it comes, and whether it was cut: one
/// that breaks off or ends short errs.
const streamed = async (name, counts) => {
  const noted = line.note();
  let still;
  const watch = () => {
    clearTimeout(still);
    // Without a network the connection is not slow but gone, which the browser may know.
    const slow = () => (navigator.onLine === false ? "" : "(slow connection)");
    still = setTimeout(() => isFailed() || (words.textContent = ["Still loading…", shownProgress(), slow()].filter(Boolean).join(" ")), kStill);
  };
  watch();
  const response = await fetch(name).catch(() => { throw new CutShort(); }).finally(() => clearTimeout(still));
  if (!response.ok) {
    noted.over();
    if (kLine.passes(response.status)) throw new ServerTrouble(serverSays(name, response.status));
    throw new Failure(serverSays(name, response.status), { again: true });
  }
  // Unpacked on its way by the browser, its length says nothing of how many bytes come.
  const unpackedOnItsWay = Boolean(response.headers.get("Content-Encoding"));
  const total = unpackedOnItsWay ? 0 : Number(response.headers.get("Content-Length")) || 0;
  noted.answered(total);
  let done = 0;
  let cut = false;
  watch();
  const ended = (stream) => {
    clearTimeout(still);
    noted.over();
    cut ||= total > 0 && done < total;
    if (cut) stream.error(new CutShort());
    else stream.close();
  };
  const body = relayed(response.body.getReader(), {
    part(value, stream) {
      done += value.byteLength;
      noted.took(value.byteLength);
      counts(done, total);
      watch();
      stream.enqueue(value);
    },
    end: ended,
    failed(error, stream) {
      cut = true;
      ended(stream);
    },
    cancelled() {
      clearTimeout(still);
      noted.over();
    },
  });
  return { body, wasCut: () => cut, unpackedOnItsWay };
};
// A copy in the page's store that does not unpack is no copy: it is dropped, for the server's.
const dropKept = async (name) => {
  const address = new URL(name, document.baseURI).href;
  for (const kept of (await window.caches?.keys().catch(() => [])) ?? []) {
    if (kept.startsWith("ninety-isles-")) await (await caches.open(kept)).delete(address).catch(() => {});
  }
};
// The program compiles as it streams in. The site's worker keeps it unpacked, with the type of a
// program, and gives the kept copy as its store holds it; otherwise it is unpacked here as it
// comes. Its script, kept unpacked too, runs on a return visit as a file of its own. The browser
// keeps what it compiled of either with the kept copy, for the next visit, only where that copy
// holds the address that it came from, which a copy that the worker made has not: the page puts
// the worker's answer in its place (keepAddressed).
export const kProgram = "ninety-isles.wasm";
export const kScript = "ninety-isles.js";
const kType = { headers: { "Content-Type": "application/wasm" } };
export const returning = Boolean(navigator.serviceWorker?.controller);
const compileKept = async () => {
  try {
    const response = await fetch(kProgram);
    if (response.ok && response.headers.get("Content-Type") === kType.headers["Content-Type"]) {
      return await WebAssembly.compileStreaming(response);
    }
  } catch {
    await dropKept(kProgram);
  }
  return null;
};
/// Tries a download again where the connection cut it short, saying so, up to kTries times; and
/// where the server is in passing trouble, saying so, until it answers.
const againWhenCut = async (attempt) => {
  for (let tries = 1, waits = 0; ; ) {
    try {
      return await attempt();
    } catch (error) {
      if (error instanceof ServerTrouble) {
        words.textContent = error.message + ". Trying again…";
        await new Promise((resolve) => setTimeout(resolve, 1000 * kLine.againAfter(waits++)));
        continue;
      }
      if (!(error instanceof CutShort)) throw error;
      if (tries === kTries) {
        throw new Failure("The download of the game was cut short " + kTries + " times. Check the connection", { again: true });
      }
      words.textContent = "The download was cut short. Trying again…";
      await new Promise((resolve) => setTimeout(resolve, 1000 * tries++));
    }
  }
};
const compileStreamed = async (counts) => {
  let dropped = false;
  return againWhenCut(async () => {
    for (;;) {
      const { body, wasCut, unpackedOnItsWay } = await streamed(kProgram + ".gz", counts);
      try {
        return await WebAssembly.compileStreaming(new Response(await unpackedBody(body, unpackedOnItsWay), kType));
      } catch {
        if (wasCut()) throw new CutShort();
        if (dropped) throw new Failure(kProgram + ".gz is broken: it does not unpack", { again: true });
        dropped = true;
        await dropKept(kProgram + ".gz");
      }
    }
  });
};
/// Runs the program's script from the unpacked copy that the site's worker keeps, as a file of its
/// own: true once it has run; false where there is no such copy, on a first visit or where the
/// worker gives none, and the page then runs the packed one.
export const runKeptScript = () => !returning ? Promise.resolve(false) : new Promise((resolve) => {
  const script = document.createElement("script");
  script.src = kScript;
  script.onload = () => resolve(true);
  script.onerror = () => {
    script.remove();
    resolve(false);
  };
  document.body.appendChild(script);
});

let compiling = null;
/// The compiled program, once: the bar counts its download.
export const compileProgram = (counts) => {
  if (typeof DecompressionStream === "undefined") {
    return Promise.reject(new Failure("This browser is too old for the game: it cannot unpack the program"));
  }
  compiling ??= (async () => (returning && (await compileKept())) || compileStreamed(counts))();
  return compiling;
};

export const fetchProgram = async (name, counts) => {
  if (typeof DecompressionStream === "undefined") {
    throw new Failure("This browser is too old for the game: it cannot unpack the program");
  }
  let dropped = false;
  return againWhenCut(async () => {
    for (;;) {
      const bytes = await download(name, counts);
      try {
        return await unpack(bytes);
      } catch {
        if (dropped) throw new Failure(name + " is broken: it does not unpack", { again: true });
        dropped = true;
        await dropKept(name);
      }
    }
  });
};

// The program's download: its files, each counted as it comes and unpacked as it comes, the program
// compiled as it streams in, its script run, and a download in trouble said and tried again.

import { relayed } from "../common/streams.js";
import { kLine } from "../common/rules.js";
import { checks, kBuild, ofThisBuild, serverBuild } from "./build.js";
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
/// The server gave a file of no build of this page's: a deploy under way, which has copied this
/// page before that file, or the host's page in the file's place.
class NotThisBuild extends Error {
  constructor(name) {
    super(name + " is not the game's: the server sends another file in its place");
  }
}
// How long the page waits for the server to give its build whole, in seconds, after each time in a
// row that it gave a file of another: a deploy's time, and then the file is said to be wrong.
const kUpdateWaits = [1, 2, 4, 8, 15, 15, 15, 15, 15, 15];
/// Whether the page may load anew for the server's build `name`: once for each.
const reloadingFor = (name) => {
  try {
    if (sessionStorage.getItem("ninety-isles/loaded-for") === name) return false;
    sessionStorage.setItem("ninety-isles/loaded-for", name);
    return true;
  } catch {
    return false;
  }
};
/// Waits for the server to give this page's build whole, after `times` waits in a row, saying so:
/// never is a file of another build run. A page that the server no longer gives, as the deploy is
/// over or was rolled back, is loaded anew, once for each build that the server names: it is of no
/// build that the server gives.
const waitForOneBuild = async (error, times) => {
  if (times >= kUpdateWaits.length) throw new Failure(error.message, { again: true });
  words.textContent = "The game is being updated on its server. It starts once that is over…";
  const server = await serverBuild();
  if (server && server !== kBuild.name && reloadingFor(server)) {
    location.reload();
    await new Promise(() => {});  // The page goes.
  }
  await new Promise((resolve) => setTimeout(resolve, 1000 * kUpdateWaits[times]));
};

const serverSays = (name, status) => status === 404
  ? name + " is missing: the server has no such file"
  : "The server could not send " + name + ": it answers " + status;
const download = async (name, counts) => {
  const { body, unpackedOnItsWay, kind } = await streamed(name, counts);
  // The body errs only where it was cut short.
  const blob = await new Response(body).blob().catch(() => { throw new CutShort(); });
  const bytes = await blob.arrayBuffer();
  const ours = await ofThisBuild(name, bytes);
  if (ours) holdForTheWorker(name, bytes, kind);
  return { body: blob, unpackedOnItsWay, ours };
};

// The program and its script as they came past the site's worker, on a first visit, until the
// worker asks what came: it keeps them from these bytes, as a host that forbids the browser to
// keep them (no-store) would have it fetch them once more.
const heldForTheWorker = {};
const holdForTheWorker = (name, bytes, kind) => {
  if (!returning && navigator.serviceWorker) heldForTheWorker[name] = { bytes, kind };
};
/// What is held for the worker, once: { bytes, kind } by name.
export const takeHeld = () => {
  const held = { ...heldForTheWorker };
  for (const name of Object.keys(heldForTheWorker)) delete heldForTheWorker[name];
  return held;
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
  // The page's head asked for it already on a first visit: that answer is taken, once.
  const coming = window.islesComing?.[name];
  if (coming) delete window.islesComing[name];
  const response = await (coming ?? fetch(name)).catch(() => { throw new CutShort(); }).finally(() => clearTimeout(still));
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
  const kind = { type: response.headers.get("Content-Type"), encoding: response.headers.get("Content-Encoding") };
  return { body, wasCut: () => cut, unpackedOnItsWay, kind };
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
/// The unpacked program that the site's worker keeps, asked for once on a return visit: it is this
/// page's build's where the label of its bytes is what this page's build unpacks to, which tells
/// too that the worker's store, which the script comes from as well, is this page's build's.
const keptProgram = returning ? fetch(kProgram).catch(() => null) : Promise.resolve(null);
const keptIsOurs = keptProgram.then((response) => Boolean(response?.ok) &&
  response.headers.get("Content-Type") === kType.headers["Content-Type"] &&
  (!kBuild?.unpacked || response.headers.get("X-Hash") === kBuild.unpacked[kProgram + ".gz"]));
const compileKept = async () => {
  const response = await keptProgram;
  try {
    if (await keptIsOurs) return await WebAssembly.compileStreaming(response);
    await response?.body?.cancel();
  } catch {
    await dropKept(kProgram);
  }
  return null;
};
/// Tries a download again where the connection cut it short, saying so, up to kTries times; and
/// where the server is in passing trouble, saying so, until it answers.
const againWhenCut = async (attempt) => {
  for (let tries = 1, waits = 0, updates = 0; ; ) {
    try {
      return await attempt();
    } catch (error) {
      if (error instanceof NotThisBuild) {
        await waitForOneBuild(error, updates++);
        continue;
      }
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
      const { body: whole, wasCut, unpackedOnItsWay, kind } = await streamed(kProgram + ".gz", counts);
      // Compiled as it comes, and checked whole as this page's build's before it runs; held for the
      // worker too, where there is one to keep it.
      const [body, copy] = checks || (!returning && navigator.serviceWorker) ? whole.tee() : [whole, null];
      const ours = copy && new Response(copy).arrayBuffer().then(async (bytes) => {
        if (!(await ofThisBuild(kProgram + ".gz", bytes))) return false;
        holdForTheWorker(kProgram + ".gz", bytes, kind);
        return true;
      }, () => true);
      try {
        const program = await WebAssembly.compileStreaming(new Response(await unpackedBody(body, unpackedOnItsWay), kType));
        if (ours && !(await ours)) throw new NotThisBuild(kProgram + ".gz");
        return program;
      } catch (error) {
        // What compiles and is not this page's build's is another build's, as a deploy leaves it;
        // what does not is broken, whoever's it is.
        if (error instanceof NotThisBuild) throw error;
        if (wasCut()) throw new CutShort();
        if (dropped) throw new Failure(kProgram + ".gz is broken: it does not unpack", { again: true });
        dropped = true;
        await dropKept(kProgram + ".gz");
      }
    }
  });
};
/// Runs the program's script from the unpacked copy that the site's worker keeps, as a file of its
/// own: true once it has run; false where there is no such copy, on a first visit, where the worker
/// gives none or where its store is not this page's build's, and the page then runs the packed one.
export const runKeptScript = async () => (await keptIsOurs) && new Promise((resolve) => {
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
      let script;
      try {
        script = await unpack(bytes);
      } catch {
        if (dropped) throw new Failure(name + " is broken: it does not unpack", { again: true });
        dropped = true;
        await dropKept(name);
        continue;
      }
      // What unpacks and is not this page's build's is another build's, as a deploy leaves it.
      if (!bytes.ours) throw new NotThisBuild(name);
      return script;
    }
  });
};

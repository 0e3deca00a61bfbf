// How the page has the site's files: the program's, downloaded and unpacked, and the site's worker,
// which keeps them all in the browser (worker.js). The build writes it into index.html before
// page.js (write_page.mjs), which hands it what it says things with.
"use strict";
window.islesFetching = ({ words, fillBar, shown, isFailed, isStarted, panel, hush, decodeAhead }) => {
  /// Why the game cannot go on. `again` is a failure that a new try may mend, which a tap makes.
  class Failure extends Error {
    constructor(message, { again = false } = {}) {
      super(message);
      this.again = again;
    }
  }

  // The program's files, each counted as it comes, so that a download that the connection cuts
  // short is told from a file that is broken. One cut short is tried again, a few times; one that
  // stands still is said to, as the game's own loader says it.
  const kTries = 3;
  const kStill = 5000;
  class CutShort extends Error {}
  // An answer of a server in passing trouble (busy, timed out, failing for now) is waited out: the
  // file is asked for again after a while, longer each time, however long the trouble lasts.
  class ServerTrouble extends Error {}
  const passing = (status) => status >= 500 || status === 408 || status === 429;
  const kLongestWait = 15_000;

  // The line as the page's own requests find it, so that what the page will surely need is asked
  // for in turn and yet without a pause between: a group of files is asked for once the bytes
  // still to come of those on their way would take about a round trip, the time that the group's
  // first bytes take to come. A request whose length is not known yet counts as far from done.
  // The round trip is the page's own, and then the shortest of the game's files that the page
  // asked for: the program and its script may come from the page's preload, already there.
  const line = (() => {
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
    const whole = new ReadableStream({
      start(stream) {
        if (!first.done) stream.enqueue(first.value);
      },
      async pull(stream) {
        const { value, done } = await reader.read();
        if (done) stream.close();
        else stream.enqueue(value);
      },
      cancel: (reason) => reader.cancel(reason),
    });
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
      still = setTimeout(() => isFailed() || (words.textContent = ["Still loading…", shown(), slow()].filter(Boolean).join(" ")), kStill);
    };
    watch();
    const response = await fetch(name).catch(() => { throw new CutShort(); }).finally(() => clearTimeout(still));
    if (!response.ok) {
      noted.over();
      if (passing(response.status)) throw new ServerTrouble(serverSays(name, response.status));
      throw new Failure(serverSays(name, response.status), { again: true });
    }
    // Unpacked on its way by the browser, its length says nothing of how many bytes come.
    const unpackedOnItsWay = Boolean(response.headers.get("Content-Encoding"));
    const total = unpackedOnItsWay ? 0 : Number(response.headers.get("Content-Length")) || 0;
    noted.answered(total);
    const reader = response.body.getReader();
    let done = 0;
    let cut = false;
    watch();
    const body = new ReadableStream({
      async pull(stream) {
        let read;
        try {
          read = await reader.read();
        } catch {
          cut = true;
          read = { done: true };
        }
        if (!read.done) {
          done += read.value.byteLength;
          noted.took(read.value.byteLength);
          counts(done, total);
          watch();
          return stream.enqueue(read.value);
        }
        clearTimeout(still);
        noted.over();
        cut ||= total > 0 && done < total;
        if (cut) stream.error(new CutShort());
        else stream.close();
      },
      cancel(reason) {
        clearTimeout(still);
        noted.over();
        return reader.cancel(reason);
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
  const kProgram = "ninety-isles.wasm";
  const kScript = "ninety-isles.js";
  const kType = { headers: { "Content-Type": "application/wasm" } };
  const returning = Boolean(navigator.serviceWorker?.controller);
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
          await new Promise((resolve) => setTimeout(resolve, Math.min(kLongestWait, 1000 * 2 ** waits++)));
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
  const runKeptScript = () => !returning ? Promise.resolve(false) : new Promise((resolve) => {
    const script = document.createElement("script");
    script.src = kScript;
    script.onload = () => resolve(true);
    script.onerror = () => {
      script.remove();
      resolve(false);
    };
    document.body.appendChild(script);
  });

  /// Puts in the page's store, in place of each unpacked copy that the site's worker made, the
  /// worker's answer for it, which holds its address: the browser then keeps what it compiles of
  /// that copy. Only a copy whose bytes the answer is (by the hash that labels both) is replaced.
  const keepAddressed = async () => {
    if (!navigator.serviceWorker?.controller || !window.caches) return;
    for (const file of [kProgram, kScript]) {
      const address = new URL(file, document.baseURI).href;
      for (const name of (await caches.keys()).filter((kept) => kept.startsWith("ninety-isles-"))) {
        // Looked in by name, which makes no store again that the site's worker has cleared away
        // meanwhile.
        const found = await caches.match(address, { cacheName: name });
        if (!found || found.url || !found.headers.get("X-Hash")) continue;
        const answer = await fetch(file);
        if (answer.ok && answer.headers.get("X-Hash") === found.headers.get("X-Hash")) await (await caches.open(name)).put(address, answer);
        else await answer.body?.cancel();
      }
    }
  };

  let compiling = null;
  /// The compiled program, once: the bar counts its download.
  const compileProgram = (counts) => {
    if (typeof DecompressionStream === "undefined") {
      return Promise.reject(new Failure("This browser is too old for the game: it cannot unpack the program"));
    }
    compiling ??= (async () => (returning && (await compileKept())) || compileStreamed(counts))();
    return compiling;
  };

  const fetchProgram = async (name, counts) => {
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

  // The game's own files that the page asks for ahead of the program, as the line allows, each
  // group in its turn: what the game's loader shows, then what its title does. The program's own
  // requests take these answers (`takeEarly`, bridges.js) rather than ask again; one that fails
  // here is asked for again by the program, as if never asked. A picture is decoded as soon as it
  // is in (`decodeAhead`, pictures.js), for the program to take once it asks. The program's request
  // that takes an answer still on its way is told of each of its bytes, and may break it off, as
  // it does its own once it has waited too long.
  const early = new Map();
  const askedEarly = [];
  const fetchEarly = async (name, taker) => {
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
  const fetchAhead = (groups) => {
    for (const group of groups) {
      line.then(() => {
        for (const name of group) {
          const taker = { controller: new AbortController(), took: null };
          const answer = fetchEarly(name, taker);
          answer.catch(() => {});
          early.set(name, { answer, taker });
          askedEarly.push(name);
        }
      });
    }
  };
  /// The answer to the page's early request for `name`, once, or nothing. Until it is in, `took`
  /// is called at each piece of its body, and `signal`, once aborted, breaks it off.
  const takeEarly = (name, { signal, took } = {}) => {
    const found = early.get(name);
    if (!found) return undefined;
    early.delete(name);
    found.taker.took = took;
    signal?.addEventListener("abort", () => found.taker.controller.abort(), { once: true });
    return found.answer;
  };

  // The site's worker keeps the game's files in the browser (worker.js), so that a return visit
  // asks the server for nothing that it already has and plays without a network. Resolves once the
  // program may be fetched: on a first visit, once the worker is there to keep it; on a return
  // visit, at once, unless a new build was found before, which is then taken whole and reloaded
  // into. A new build found now is installed meanwhile, for the next visit. Where the browser gives
  // no worker or refuses one, the game plays without.
  const workers = navigator.serviceWorker;
  const within = (promise, ms) =>
    Promise.race([promise, new Promise((resolve) => setTimeout(resolve, ms))]).catch(() => {});
  const controlled = workers &&
    new Promise((resolve) => workers.addEventListener("controllerchange", resolve, { once: true }));

  const keepFiles = async () => {
    if (!workers) return;
    const registering = workers.register("worker.js");
    registering.catch(() => {});
    if (!workers.controller) {
      await within(Promise.all([registering, controlled]), 4000);
      return;
    }
    const ready = workers.ready;
    const registration = await within(ready, 2000);
    // Once only after a reload into a new build, should the server keep giving new ones.
    if (history.state?.ninetyIslesNewBuild) {
      history.replaceState({ ...history.state, ninetyIslesNewBuild: false }, "");
    } else if (registration?.installing || registration?.waiting) {
      await takeNewBuild(registration.installing || registration.waiting);
    }
    // Whether a new build is out is asked even where the worker was slow to be ready: the page
    // plays on without waiting for it.
    ready.then((ours) => ours.update()).catch(() => {});
  };

  // A new build's install tells the pages how far it is (new_build.js): a page waits for it only
  // while it goes on, and plays on the build before once it has said nothing for this long, as a
  // stalled install would hold the page without end. The browser tries a failed install again
  // later, and the new build is taken at a later visit.
  const kInstallStill = 10_000;
  // How long the new build is given to take this page over once it said it would: a reload before
  // that would open the page on the build before.
  const kTakingOver = 10_000;

  /// Resolves true once `next` controls this page, or false after `ms`.
  const controlledBy = (next, ms) => new Promise((resolve) => {
    const done = (result) => {
      clearTimeout(timer);
      workers.removeEventListener("controllerchange", check);
      next.removeEventListener("statechange", check);
      resolve(result);
    };
    const check = () => workers.controller === next && done(true);
    const timer = setTimeout(() => done(false), ms);
    workers.addEventListener("controllerchange", check);
    next.addEventListener("statechange", check);
    check();
  });

  // Waits for the new build to be whole, and reloads into it once it controls this page, unless
  // another tab plays on the build before ("not alone"), the new one failed, stalled or did not
  // take over: then this page plays on the build before.
  const takeNewBuild = async (next) => {
    const answer = {};
    let still;
    const waited = {};
    const goesOn = () => {
      clearTimeout(still);
      still = setTimeout(() => waited.resolve?.("stalled"), kInstallStill);
    };
    const heard = (event) => {
      const message = event.data?.ninetyIsles;
      if (message && "installing" in message) goesOn();
      if (message?.of > 0) words.textContent = "Loading the new version… " + fillBar(message.installing / message.of);
      if (message && "takingOver" in message) answer.resolve?.(message.takingOver);
    };
    const settled = () => next.state !== "installing" && waited.resolve?.(next.state);
    workers.addEventListener("message", heard);
    next.addEventListener("statechange", settled);
    try {
      const state = await new Promise((resolve) => {
        waited.resolve = resolve;
        goesOn();
        settled();
      });
      if (state === "stalled") return "stalled";
      if (state !== "installed") return "failed";
      const takingOver = new Promise((resolve) => (answer.resolve = resolve));
      next.postMessage("ninety-isles: take over");
      const alone = await within(takingOver, 3000);
      if (!alone) return alone === false ? "not alone" : "no answer";
      if (!(await controlledBy(next, kTakingOver))) return "not taken over";
    } finally {
      clearTimeout(still);
      workers.removeEventListener("message", heard);
      next.removeEventListener("statechange", settled);
    }
    history.replaceState({ ...history.state, ninetyIslesNewBuild: true }, "");
    location.reload();
    await new Promise(() => {});  // The page goes.
  };

  // The worker gives this page no file of another build, which the server holds by now: a page
  // that is loading takes that build; one that plays says so, and a tap reloads it into the new
  // build, the game saved as the page goes. While another tab plays on the build before, the new
  // one cannot take over, and the page says so: a tap once that tab is closed takes it.
  const newBuild = async () => {
    const registration = await within(workers.getRegistration(), 2000);
    return registration?.installing || registration?.waiting;
  };
  // Once the player has been told, the page asks for no more files (newBuildSaid): the worker
  // would refuse them all, and the panel waits for the tap that takes the new build.
  let toldOfNewBuild = false;
  const tellOfNewBuild = (lines) => {
    toldOfNewBuild = true;
    hush();
    panel("A new version of the game is out", lines, toNewBuild);
  };
  const closeTheOther = () => tellOfNewBuild(
    ["The game is open in another tab, which plays the version before.", "Close the other tab to play the new version."]);
  const toNewBuild = async () => {
    const next = await newBuild();
    if (!next) return location.reload();  // Taken over meanwhile, or gone: the page finds which.
    if ((await takeNewBuild(next)) === "not alone") closeTheOther();
    else location.reload();
  };
  const newBuildOut = async () => {
    const registration = await within(workers.getRegistration(), 2000);
    await within(registration?.update(), 5000);
    const next = await newBuild();
    if (!next) return;
    if (!isStarted()) {
      if (toldOfNewBuild || (await takeNewBuild(next)) !== "not alone") return;
      return closeTheOther();
    }
    if (toldOfNewBuild) return;
    tellOfNewBuild(["The game is saved before it reloads.", "Tap to play the new version."]);
  };
  // A worker that took this page over late asks what the page fetched past it, to keep it.
  performance.setResourceTimingBufferSize?.(2000);
  workers?.addEventListener("message", (event) => {
    if (event.data?.ninetyIsles?.anotherBuild) newBuildOut();
    if (event.data?.ninetyIsles?.whatCame) {
      // The worker has kept what came past it, the program and its script among it.
      keepingAddressed();
      const came = [...new Set(performance.getEntriesByType("resource").map((entry) => entry.name))];
      event.source?.postMessage({ ninetyIsles: { came } });
    }
  });

  // One at a time, each once the one before is over. One that fails is tried at the next visit.
  let keeping = Promise.resolve();
  const keepingAddressed = () => (keeping = keeping.then(keepAddressed).catch(() => {}));

  return {
    Failure, compileProgram, fetchProgram, keepFiles, fetchAhead, takeEarly, returning, runKeptScript,
    keepAddressed: keepingAddressed,
    newBuildSaid: () => toldOfNewBuild,
    earlyState: () => ({ asked: [...askedEarly], left: [...early.keys()] }),
  };
};

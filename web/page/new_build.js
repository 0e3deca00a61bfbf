// A new build of the game that the site's worker found: taken whole before the game starts, or said
// once it plays, and a tap then reloads into it; and the worker, which keeps the site's files, made
// to keep them.

import { keepingAddressed } from "./addressed.js";
import { kBuild, serverBuild } from "./build.js";
import { fillBar, panel, words } from "./cover.js";
import { isNewBuildSaid, sayingNewBuild } from "./notice.js";
import { takeHeld } from "./program.js";

/// Whether the game has started: a new build found before that is taken at once.
let started = false;
export const gameStarts = () => {
  started = true;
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

// The worker is known by the name of the build that the page found it for (worker.js?build=…), so
// that the browser fetches a build's worker as a file that no cache holds, whatever the host's
// validators say.
const workerFor = (name) => "worker.js" + (name ? "?build=" + name : "");

/// Looks whether the server holds another build than this page's, by the name that it gives it,
/// which no host's validators stand for, and if so has the browser install it. Where the server
/// names no build, it is the browser's own look, by the worker's validators; where it does not
/// answer, there is none to take. A new build that installs or waits already is not installed
/// once more.
const lookForNewBuild = async (registration) => {
  if (registration?.installing || registration?.waiting) return;
  const server = kBuild?.name ? await serverBuild() : "";
  if (server === "") return registration?.update();
  if (server && server !== kBuild.name) return workers.register(workerFor(server));
};

export const keepFiles = async () => {
  if (!workers) return;
  // Registered by the first page only: a page of the build before that registered its own again
  // would have the browser stand that build in for the one found since.
  if (!workers.controller) {
    await within(Promise.all([workers.register(workerFor(kBuild?.name)), controlled]), 4000);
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
  ready.then(lookForNewBuild).catch(() => {});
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
const tellOfNewBuild = (lines) => {
  sayingNewBuild();
  panel("A new version of the game is out", lines, toNewBuild);
};
const closeTheOther = () => tellOfNewBuild(
  ["The game is open in another tab, which plays the version before.", "Close the other tab to play the new version."]);
const toNewBuild = async () => {
  if (!workers?.controller) return location.reload();  // The server's page is the new build's.
  const next = await newBuild();
  if (!next) return location.reload();  // Taken over meanwhile, or gone: the page finds which.
  if ((await takeNewBuild(next)) === "not alone") closeTheOther();
  else location.reload();
};
const newBuildOut = async () => {
  const registration = await within(workers.getRegistration(), 2000);
  await within(lookForNewBuild(registration), 5000);
  const next = await newBuild();
  if (!next) return;
  if (!started) {
    if (isNewBuildSaid() || (await takeNewBuild(next)) !== "not alone") return;
    return closeTheOther();
  }
  if (isNewBuildSaid()) return;
  tellOfNewBuild(["The game is saved before it reloads.", "Tap to play the new version."]);
};
/// Tells the site's worker that the title is up (worker.js): now, or once one takes this page over.
export const tellWorkerTitleUp = () => {
  const tell = () => workers.controller?.postMessage({ ninetyIsles: { titleUp: true } });
  if (workers?.controller) tell();
  else controlled?.then(tell);
};

// A worker that took this page over late asks what the page fetched past it, to keep it: what
// came through a worker it has on its way or kept already.
performance.setResourceTimingBufferSize?.(2000);
workers?.addEventListener("message", (event) => {
  if (event.data?.ninetyIsles?.anotherBuild) newBuildOut();
  if (event.data?.ninetyIsles?.whatCame) {
    const past = performance.getEntriesByType("resource").filter((entry) => !(entry.workerStart > 0));
    const came = [...new Set(past.map((entry) => entry.name))];
    event.source?.postMessage({ ninetyIsles: { came, held: takeHeld() } });
  }
  // The worker has kept what came past it, the program and its script among it.
  if (event.data?.ninetyIsles?.keptWhatCame) keepingAddressed();
});

// A file that the page refused as of no build of its own may be a new build's, which the server
// holds by now: where it names another build than the page's, the page says so, as it does when
// the site's worker finds one, and a tap loads it, the game saved as the page goes. It looks once
// at a time, and no more often than every few seconds, however many files it refuses.
const kLookEvery = 5000;
let lookedAt = -Infinity;
export const refusedFile = async () => {
  if (isNewBuildSaid() || performance.now() - lookedAt < kLookEvery) return;
  lookedAt = performance.now();
  const server = await serverBuild();
  if (!server || server === kBuild?.name || isNewBuildSaid()) return;
  if (workers?.controller) return newBuildOut();
  tellOfNewBuild([started ? "The game is saved before it reloads." : "The page loads it anew.", "Tap to play the new version."]);
};

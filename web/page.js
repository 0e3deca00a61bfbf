// The page's own script, which the build bundles with the modules that it imports and writes into
// index.html where the page names it, to run once the page's cover is there (write_page.mjs). It
// shows the loading's progress and why the game cannot go on (page/cover.js), makes the sound's
// context, keeps the site's files through the site's worker (page/new_build.js), fetches and
// unpacks the program (page/program.js) and what its title shows (page/first_requests.js), and
// starts it.

import { keepingAddressed } from "./page/addressed.js";
import { ofThisBuild } from "./page/build.js";
import { fail, failWith, isFailed, progress, saysFailure, sentence, panel, uncover, waiting, words } from "./page/cover.js";
import { askForBuild } from "./page/build_list.js";
import { askForFirstFiles, takeFirstFile, titleFiles } from "./page/first_requests.js";
import { tierFor } from "./page/first_files.js";
import * as storage from "./page/storage.js";
import { gameStarts, keepFiles, refusedFile, tellWorkerTitleUp } from "./page/new_build.js";
import { isNewBuildSaid, lineSays } from "./page/notice.js";
import { compileProgram, fetchProgram, returning, runKeptScript } from "./page/program.js";
import { programRequests } from "./page/requests.js";
import { pictureDecoders } from "./pictures.js";

// The picture workers start at once (pictures.js), so that they are there when the first of the
// pictures fetched ahead is in, and decode it while the program comes.
const pictures = pictureDecoders();
pictures.start();

// The sound's context is made here, for the program to find: one that the browser refuses leaves
// the program none, so that it plays on silent. A browser starts it only after a gesture, so each
// gesture wakes it while it sleeps.
const audio = (() => {
  const Context = window.AudioContext || window.webkitAudioContext;
  try {
    return Context ? new Context() : undefined;
  } catch {
    window.AudioContext = window.webkitAudioContext = undefined;
    return undefined;
  }
})();
const wake = () => {
  if (audio && audio.state !== "running" && audio.state !== "closed") audio.resume().catch(() => {});
};
for (const gesture of ["pointerup", "touchend", "mousedown", "keydown"]) {
  document.addEventListener(gesture, wake, { capture: true, passive: true });
}

// The program's drawing context, made by the page as it sees that the browser can draw the game:
// a page's first WebGL holds its thread for tens to hundreds of milliseconds, and the program
// would then set up a second. It is asked of the program's canvas as the program asks for it
// (SDL's renderer, through emscripten: WebGL 1, no alpha, depth, stencil or antialiasing), so
// that the program's own request gets this very context. Made any earlier, while the program
// comes, it held up the program's script and compiling by as much as it saved, or more.
const canvas = document.getElementById("canvas");
let drawingContext;
const makeDrawing = () => {
  if (drawingContext !== undefined) return drawingContext;
  try {
    drawingContext = canvas.getContext("webgl", { alpha: false, depth: false, stencil: false, antialias: false });
  } catch {
    drawingContext = null;
  }
  return drawingContext;
};
const drawsWebGl = () => Boolean(makeDrawing());

// One tab at a time plays on the record, as one copy of the game at a time does on the desktop:
// another waits, and says so, until the first is closed. A page that the browser gives no locks
// (one neither served over HTTPS nor from this computer) plays without.
const holdTheRecord = (start) => {
  if (!navigator.locks) {
    start();
    return;
  }
  const hold = (options, then) =>
    navigator.locks.request("ninety-isles/record", options, (lock) => {
      then(lock);
      return lock ? new Promise(() => {}) : undefined;  // Held as long as the page lives.
    });
  hold({ ifAvailable: true }, (lock) => {
    if (lock) return start();
    waiting("The game is open in another tab. It goes on here once that one is closed.");
    hold({}, () => {
      waiting();
      start();
    });
  });
};

// The canvas has no more pixels than the art: 960 high for the hd pictures, 480 for the sd ones
// (the tier goes by the screen's height, as the game's does: tierFor), and the page scales it up.
// The program sizes its pixels by the density that it reads here, so that density is lowered.
const ownDensity = (() => {
  const own = Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
    Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio");
  return own?.get?.bind(window);
})();
const screenDensity = () => (ownDensity ? ownDensity() : window.devicePixelRatio) || 1;
// The game plays in a shape of at most 4:3, so a box taller than that uses less height.
const heightUsed = (width, height) => Math.min(height, width * 3 / 4);
/// The tier of pictures that the game takes in the page's box as it is now.
const tierNow = () => tierFor(heightUsed(window.innerWidth, window.innerHeight) * screenDensity());
if (ownDensity) {
  const artDensity = () => {
    const real = screenDensity();
    const height = heightUsed(window.innerWidth, window.innerHeight);
    if (!(height > 0)) return real;
    const art = tierNow() === "sd" ? 480 : 960;
    // A quarter of a pixel more, as the program truncates: 960 / 412 × 412 is 959.999….
    return Math.min(real, (art + 0.25) / height);
  };
  Object.defineProperty(window, "devicePixelRatio", { get: artDensity, configurable: true });
}

// A phone held upright is asked to be turned, and the game starts only once it is on its side,
// since it fixes the shape of its stage once, at the start: the program takes its screen from the
// canvas as it starts (host/host.cpp), and a stage fixed upright would stay so. Turned upright
// later, the game stands still behind the same request.
const upright = () =>
  window.matchMedia("(pointer: coarse)").matches && window.innerHeight > window.innerWidth;
const turn = document.getElementById("turn");
const followTurning = () => {
  turn.hidden = isFailed() || !upright();
};
window.addEventListener("resize", followTurning);
followTurning();

// What the page fetches ahead of the program is of the tier that the game will take: that of the
// box as it is, or on a phone held upright, that of the box that it will have on its side, so
// that the line is busy while the player turns it. On its side a phone is about as wide as it is
// high now, and as high as it is wide less what the phone's own bar and the browser's take of it,
// allowed for as 50 pixels: that keeps the phones of density 2 that are 360 wide, whose bars take
// more, in the sd tier, and those 375 and wider in the hd one; from a density of 2.5 up, a phone
// is hd whatever its bars. One that takes the other tier after all has kept its line busy for
// nothing while upright, and no more: the page aims again whenever the box changes before the
// game starts, lets go of what the game will not take, and asks for the rest.
const kBarsOnItsSide = 50;
const tierOnItsSide = () =>
  tierFor(heightUsed(window.innerHeight, window.innerWidth - kBarsOnItsSide) * screenDensity());
let aimed = null;
let aiming = false;
const aimAhead = () => {
  const tier = upright() ? tierOnItsSide() : tierNow();
  if (tier === aimed) return;
  aimed = tier;
  pictures.dropAhead(askForFirstFiles(titleFiles(tier), pictures.decodeAhead));
};
const startAiming = () => {
  aiming = true;
  aimAhead();
};
window.addEventListener("resize", () => aiming && aimAhead());

const whenLandscape = (start) => {
  const started = () => {
    if (aiming) aimAhead();  // As the game takes it, from the box as it is now.
    aiming = false;
    start();
  };
  if (!upright()) return started();
  const wait = () => {
    if (upright()) return;
    window.removeEventListener("resize", wait);
    started();
  };
  window.addEventListener("resize", wait);
};

window.Module = {
  // The program's requests on the page's line, for its fetches (src/host/browser/fetches.js): they
  // take the page's own answers for the first files.
  programRequests: (program) => programRequests(program, {
    takeFirstFile,
    newBuildSaid: isNewBuildSaid,
    ofThisBuild,
    refused: refusedFile,
  }),
  askForBuild,
  // The player's files, for the program's side of the storage (src/host/browser/storage.js).
  islesStorage: storage,
  islesPictureDecoders: pictures,
  lineSays,
  canvas,
  SDL2: { audioContext: audio },
  hasFailed: isFailed,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  fail,
  // Emscripten reports its downloads as "…(done/total)".
  setStatus: (text) => {
    const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
    if (counts) progress(Number(counts[1]), Number(counts[2]));
  },
  // The program, compiled as it came (fetching.js). Its download is the progress bar's.
  instantiateWasm: (imports, done) => {
    compileProgram(progress)
      .then((program) => WebAssembly.instantiate(program, imports).then((instance) => done(instance, program)))
      .catch(failWith);
    return {};
  },
  onRuntimeInitialized: () => {
    if (isFailed()) return;
    if (!drawsWebGl()) {
      fail("This browser cannot draw the game: it has no WebGL, or WebGL is turned off.");
      return;
    }
    holdTheRecord(() => {
      progress(1, 1);
      words.textContent = "Loading…";
      whenLandscape(() => {
        gameStarts();
        Module.callMain([]);
      });
    });
  },
  // The cover stays until the game's own loader is on the canvas, so that no frame is blank.
  drawing: uncover,
  titleUp: () => titleUp(),
  // Whether the phone is held the wrong way up: the game stands still meanwhile.
  upright,
  // What the page says while the browser has taken the game's screen away, until the game comes
  // back as a new page. An empty `failure` is a game that is saved. `goOn` goes on at once.
  screenLost: (failure, goOn) => {
    if (saysFailure()) return;
    const said = failure
      ? sentence("The game could not be saved: " + failure)
      : "The game is saved, and comes back by itself when the browser gives the screen back.";
    const goOnText = failure ? "Tap to go on from where it was last saved." : "Tap to go on now.";
    panel("The browser has taken the game's screen away", [said, goOnText], goOn);
  },
  onAbort: (reason) => fail(String(reason || "the program stopped")),
};

window.addEventListener("error", (event) => fail(event.message || "a script failed"));

// The program's script comes compressed as well, and runs once the site's worker may keep what
// it fetches: on a return visit from the copy that the worker keeps unpacked, as a file of its
// own; else from what is unpacked here, as a script of the page. Its few bytes leave the bar to
// the program's.
//
// What the page will surely need comes side by side from the start: the program's script, the
// program, whose download is the progress bar's, and the site's worker, which then keeps what
// the game fetches (worker.js). What came before the worker did, it keeps from the browser's
// own copy.
const packedScript = () => fetchProgram("ninety-isles.js.gz", () => {});
const scriptComing = returning ? null : packedScript();
scriptComing?.catch(() => {});  // Said below, once the worker may keep what the script fetches.
compileProgram(progress).catch(() => {});  // Beside the script, which says what it fails with.
keepFiles()
  .then(async () => {
    startAiming();
    if (!scriptComing && (await runKeptScript())) return;
    const bytes = await (scriptComing ?? packedScript());
    const script = document.createElement("script");
    script.textContent = new TextDecoder().decode(bytes);
    document.body.appendChild(script);
  })
  .catch(failWith);

// Behind the title, once the program says that it is up (Module.titleUp): the program and its
// script kept so that the browser keeps them compiled for the next visit, whatever was decoded
// ahead and not taken let go, and the site's worker told (new_build.js).
const titleUp = () => {
  pictures.dropAhead();
  keepingAddressed();
  tellWorkerTitleUp();
};

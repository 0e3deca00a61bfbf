// When the page first drew a screen, on the page's own clock (ms from its time origin, as
// `performance.now()` counts): a probe in the page reads the canvas at the screen's probe points
// right after each of the program's frames, while the frame is still in the canvas's drawing
// buffer and before the browser shows it, until one frame shows the screen. A screenshot takes tens
// to hundreds of milliseconds, and so only bounds that time; this is the frame itself. The probe
// reads a few pixels a frame, and stops once it has seen the screen.
//
// Reading pixels back waits for the GPU to have done all that it was given, so a probe that read
// after every frame would make each frame before the screen wait for the GPU, which the page alone
// never does. Given the screen's scene (as the program numbers it on the page's timeline,
// `ninety-isles: scene`), the probe reads only once the program says that scene is up and waits
// for nothing: the first read then waits for all that the frames before it gave the GPU, as the
// screen's showing does.

import { setTimeout as sleep } from 'node:timers/promises';

import { kPlacedWide } from './screens.mjs';

/// How far each channel may be from the probe's colour, as the test's looks allow (game.mjs).
const kWithin = 40;

/// Runs in the page before any of its scripts: `probes` are a screen's, in the stage's units of a
/// stage `placedWide` wide; on a wider stage, what stands in the middle moves with the middle, and
/// what is placed from the right side stays.
function watchTheCanvas({ probes, within, placedWide, scene }) {
  const seen = { at: null, frames: 0 };
  window.islesDrawn = seen;
  let gl = null;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const made = getContext.call(this, kind, ...rest);
    if (made && this.id === 'canvas' && /^webgl/.test(kind)) gl = made;
    return made;
  };
  // The average of 5 by 5 pixels around a point of the stage, as the looks take it.
  const colourAt = (stage, { x, y }) => {
    const { width, height } = gl.canvas;
    const placed = x < 0 ? stage.width + x : x + (stage.width - placedWide) / 2;
    const across = stage.left + ((stage.right - stage.left) * placed) / stage.width;
    const down = stage.top + ((stage.bottom - stage.top) * y) / stage.height;
    const column = Math.round(across * width) - 2;
    const row = height - 1 - Math.round(down * height) - 2;  // The drawing buffer's rows go up.
    const pixels = new Uint8Array(5 * 5 * 4);
    gl.readPixels(column, row, 5, 5, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    const sum = [0, 0, 0];
    for (let i = 0; i < pixels.length; i += 4) for (let c = 0; c < 3; ++c) sum[c] += pixels[i + c];
    return sum.map((channel) => channel / 25);
  };
  const shows = () => {
    const stage = performance.getEntriesByName('ninety-isles: stage', 'mark').at(-1)?.detail;
    if (!stage || gl.isContextLost()) return false;
    // Whatever the program left bound is put back as it was.
    const two = typeof WebGL2RenderingContext !== 'undefined' && gl instanceof WebGL2RenderingContext;
    const target = two ? gl.READ_FRAMEBUFFER : gl.FRAMEBUFFER;
    const framebuffer = gl.getParameter(two ? gl.READ_FRAMEBUFFER_BINDING : gl.FRAMEBUFFER_BINDING);
    const packBuffer = two ? gl.getParameter(gl.PIXEL_PACK_BUFFER_BINDING) : null;
    gl.bindFramebuffer(target, null);
    if (packBuffer) gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
    try {
      return probes.every(({ at, colour }) =>
        colourAt(stage, at).every((channel, i) => Math.abs(channel - colour[i]) <= within));
    } finally {
      gl.bindFramebuffer(target, framebuffer);
      if (packBuffer) gl.bindBuffer(gl.PIXEL_PACK_BUFFER, packBuffer);
    }
  };
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => frame((time) => {
    try {
      callback(time);
    } finally {
      if (seen.at === null && gl) {
        seen.frames += 1;
        const shown = performance.getEntriesByName('ninety-isles: scene', 'mark').at(-1)?.detail;
        const up = scene === undefined || (shown?.scene === scene && !shown.waiting);
        if (up && shows()) seen.at = performance.now();
      }
    }
  });
}

/// The title's scene, as the program numbers its scenes in its marks `ninety-isles: scene`.
export const kTitleScene = 1;

/// Has every page of `context` note when it first draws `screen` (one of screens.mjs): with `scene`,
/// reading pixels only once the program has that scene up, otherwise after every frame.
export async function watchForDrawing(context, screen, { scene } = {}) {
  await context.addInitScript(watchTheCanvas, { probes: screen.probes, within: kWithin, placedWide: kPlacedWide, scene });
}

/// When `page` first drew the screen that its context watches for, in ms from the page's time
/// origin; throws if it never did, as where the screen is on the page by the looks and the probe
/// does not see it.
export async function drawnAt(page) {
  const { at, frames } = await page.evaluate(() => window.islesDrawn ?? { at: null, frames: 0 });
  if (at === null) throw new Error(`the page's probe never saw the screen, in ${frames} frames`);
  return at;
}

/// Waits until `page` has first drawn the screen that its context watches for, and gives when, as
/// `drawnAt` does, without looking at the page meanwhile: a screencast has the browser read back
/// every frame that it sends, which held up the very frames being timed. Asks the probe every
/// `every` ms; throws after `timeout`.
export async function whenDrawn(page, { timeout = 60_000, every = 30 } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    // A page on its way to its document has no probe yet.
    const seen = await page.evaluate(() => window.islesDrawn ?? null).catch(() => null);
    if (seen && seen.at !== null) return seen.at;
    if (Date.now() > deadline) throw new Error(`the page's probe never saw the screen, in ${seen?.frames ?? 0} frames`);
    await sleep(every);
  }
}

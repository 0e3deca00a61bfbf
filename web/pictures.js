// The page's decoding of the game's pictures, which page.js makes at once: the build writes the
// picture worker (picture_worker.js) into index.html before it. A few workers of
// the page's decode a picture each, side by side, off the page's thread: each draws it on a canvas
// of its own and hands back its pixels premultiplied and blue first, as the renderer uploads them.
// A canvas keeps its colours premultiplied and hands them back divided by alpha again, and that
// round trip loses nothing that premultiplying would keep if it rounds to nearest both ways, so
// that premultiplying gives the desktop's bytes. Each worker first tries the round trip on every
// colour at every alpha; where a browser rounds otherwise, or gives no such worker, WebGL hands the
// bytes back exactly, on the page's thread, for the renderer to premultiply.
//
// The program asks for each picture's decoding once it has the file
// (src/host/browser/picture_decoding.js). What the page fetched ahead for the game's loader and
// title, its first files, is decoded as soon as it is in, while the program starts, and handed to
// the program when it asks for that file: only if the bytes that it asks for are those decoded, as
// a file fetched again may be another. What is decoded ahead is let go once
// taken, or once the title has come.
/* global islesPictureWorkerSource */
export const pictureDecoders = () => {
  const options = { premultiplyAlpha: "none", colorSpaceConversion: "none" };

  let reader = null;
  const byWebGl = (blob) => createImageBitmap(blob, options).then((bitmap) => {
    if (!reader) {
      const canvas = document.createElement("canvas");
      reader = canvas.getContext("webgl", { premultipliedAlpha: false, antialias: false });
      reader.pixelStorei(reader.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      reader.pixelStorei(reader.UNPACK_COLORSPACE_CONVERSION_WEBGL, reader.NONE);
      reader.pixelStorei(reader.UNPACK_FLIP_Y_WEBGL, false);
      reader.bindTexture(reader.TEXTURE_2D, reader.createTexture());
      reader.bindFramebuffer(reader.FRAMEBUFFER, reader.createFramebuffer());
    }
    const gl = reader;
    const { width, height } = bitmap;
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
    bitmap.close();
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D,
      gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
    const pixels = new Uint8Array(width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    return { width, height, pixels, prepared: false };
  });

  // Each worker draws and reads back one picture at a time, on its own thread. A picture decoded
  // ahead as the page starts is not decoded on the page's thread: where the workers cannot have it,
  // the program's own request decodes it.
  //
  // What a screen waits for goes to a worker at once, the one with the fewest such pictures to do,
  // and never to one that decodes a picture ahead of need. A picture ahead of need waits here
  // until a worker is free, and takes it only while another stays free for what a screen may wait
  // for next (where the page has but one worker, only while that one has nothing to do): so a
  // picture that a screen waits for never waits behind one that no screen waits for yet. Raised,
  // as a screen comes to wait for it, one that waits here goes to a worker at once.
  const kWorkers = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
  let decoders = null;
  let lastId = 0;
  const waiting = new Map();
  const queued = [];
  const byName = new Map();
  const orElse = (entry) => (entry.ahead ? null : byWebGl(entry.blob));
  const settle = (entry, worker) => {
    waiting.delete(entry.id);
    if (entry.name !== undefined) byName.delete(entry.name);
    worker?.jobs.delete(entry);
  };
  const giveUpOnWorkers = () => {
    for (const decoder of decoders || []) decoder.terminate();
    decoders = [];
    const left = [...waiting.values(), ...queued.splice(0)];
    waiting.clear();
    byName.clear();
    for (const entry of left) entry.resolve(orElse(entry));
  };
  const hand = (decoder, entry) => {
    decoder.jobs.add(entry);
    waiting.set(entry.id, entry);
    decoder.postMessage({ id: entry.id, blob: entry.blob });
  };
  const holdsAhead = (decoder) => [...decoder.jobs].some((job) => !job.waited);
  /// Hands what waits here to the workers that may take it.
  const handOn = () => {
    while (queued.length && decoders.length) {
      const free = decoders.filter((decoder) => decoder.jobs.size === 0);
      if (free.length < Math.min(2, decoders.length)) return;
      hand(free[0], queued.shift());
    }
  };
  const startWorker = (program) => {
    const started = new Worker(program);
    started.jobs = new Set();
    started.onmessage = (event) => {
      const answer = event.data;
      const entry = waiting.get(answer.id);
      if (!entry) return;
      settle(entry, started);
      if (answer.pixels) {
        entry.resolve({ width: answer.width, height: answer.height, pixels: new Uint8Array(answer.pixels), prepared: true });
      } else if (answer.inexact) {
        entry.resolve(orElse(entry));
        return giveUpOnWorkers();
      } else if (entry.ahead) {
        entry.resolve(null);  // The program's own request hears why.
      } else {
        entry.reject(new Error("not decoded"));
      }
      handOn();
    };
    started.onerror = giveUpOnWorkers;
    return started;
  };
  const start = () => {
    if (decoders !== null) return;
    decoders = [];
    try {
      if (typeof OffscreenCanvas === "undefined" || typeof Worker === "undefined") return;
      const program = new Blob([islesPictureWorkerSource()], { type: "text/javascript" });
      for (let i = 0; i < kWorkers; ++i) decoders.push(startWorker(URL.createObjectURL(program)));
    } catch {
      giveUpOnWorkers();
    }
  };
  const handWaited = (entry) => {
    const open = decoders.filter((decoder) => !holdsAhead(decoder));
    const among = open.length ? open : decoders;
    hand(among.reduce((idlest, next) => (next.jobs.size < idlest.jobs.size ? next : idlest)), entry);
  };
  /// The picture's pixels; or, `ahead` (a first file's, decoded as the page starts), null where the
  /// workers cannot give them. Unless `waited`, no screen waits for it yet; `name`, if given, raises it later.
  const pixelsOf = (blob, { ahead = false, waited = true, name } = {}) => {
    start();
    if (!decoders.length) return ahead ? Promise.resolve(null) : byWebGl(blob);
    const id = ++lastId;
    return new Promise((resolve, reject) => {
      const entry = { id, blob, ahead, waited, name, resolve, reject };
      if (name !== undefined) byName.set(name, entry);
      if (waited) {
        handWaited(entry);
      } else {
        queued.push(entry);
        handOn();
      }
    });
  };
  /// A screen waits from now on for the picture asked for as `name`, if it is still to be decoded.
  const raise = (name) => {
    const entry = byName.get(name);
    if (!entry || entry.waited) return;
    entry.waited = true;
    const at = queued.indexOf(entry);
    if (at < 0) return;  // A worker has it already, and has nothing else.
    queued.splice(at, 1);
    handWaited(entry);
  };

  /// Whether two runs of bytes are the same, a word at a time where both lie so.
  const sameBytes = (a, b) => {
    if (a.length !== b.length) return false;
    let i = 0;
    if (a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0) {
      const words = a.length >> 2;
      const left = new Uint32Array(a.buffer, a.byteOffset, words);
      const right = new Uint32Array(b.buffer, b.byteOffset, words);
      for (; i < words; ++i) if (left[i] !== right[i]) return false;
      i = words << 2;
    }
    for (; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  };

  // What was decoded ahead, by the file's path, until the program takes it; and, for whoever plays
  // the page as a player would, such as its test, what became of each.
  const ahead = new Map();
  const told = { decoded: [], taken: [], anew: [], dropped: [] };
  return {
    start,
    pixelsOf: (blob, need) => pixelsOf(blob, need),
    raise,
    way: () => (decoders && decoders.length ? "worker" : "webgl"),
    workers: () => (decoders ? decoders.length : 0),
    /// Decodes the picture `bytes` of the file at `path`, which the program is about to ask for.
    decodeAhead: (path, bytes) => {
      if (ahead.has(path)) return;
      const decoded = pixelsOf(new Blob([bytes]), { ahead: true }).catch(() => null);
      ahead.set(path, { bytes, decoded });
      told.decoded.push(path);
    },
    /// The pixels of the file at `path`, as decoded ahead, if `bytes` are what was decoded: once,
    /// and then let go. Null if there are none, and the program decodes the file itself.
    take: (path, bytes) => {
      const entry = ahead.get(path);
      if (!entry) return null;
      ahead.delete(path);
      if (!sameBytes(entry.bytes, bytes)) {
        told.anew.push(path);
        return null;
      }
      told.taken.push(path);
      return entry.decoded.then((pixels) => pixels || pixelsOf(new Blob([entry.bytes])));
    },
    /// Lets go of what was decoded ahead and not taken, once the program has gone past what it was
    /// for: of all of it, or of the files at `paths`, which it will not ask for.
    dropAhead: (paths = [...ahead.keys()]) => {
      for (const path of paths) {
        if (ahead.delete(path)) told.dropped.push(path);
      }
    },
    aheadState: () => ({
      decoded: [...told.decoded], taken: [...told.taken], anew: [...told.anew], dropped: [...told.dropped], held: [...ahead.keys()],
    }),
  };
};

// The picture worker of the page's, which decodes a picture and draws it on a canvas of its own, off
// the page's thread, and hands back its pixels ready for the renderer: premultiplied, blue first
// (web/pictures.js says why, and what it falls back on). The page runs a few, side by side.
// The build writes this file into the page, so that the worker costs no request of its own and
// can start before the program has come: it runs from a blob of these functions' source,
// islesPictureWorkerSource().

/* exported islesPictureWorkerSource */

/// The pixels premultiplied, each colour rounded to nearest: what the renderer keeps of a picture.
/// A clear pixel is black.
function islesPremultiplied(pixels) {
  const out = new Uint8Array(pixels.length);
  for (let i = 0; i < pixels.length; i += 4) {
    const alpha = pixels[i + 3];
    for (let c = 0; c < 3; ++c) out[i + c] = alpha === 0 ? 0 : Math.floor((pixels[i + c] * alpha + 127) / 255);
    out[i + 3] = alpha;
  }
  return out;
}

/// Each colour premultiplied by each alpha, as islesPremultiplied rounds it: the colour c at alpha
/// a is at a * 256 + c.
function islesPremultiplyTable() {
  const table = new Uint8Array(256 * 256);
  for (let alpha = 1; alpha < 256; ++alpha) {
    for (let c = 0; c < 256; ++c) table[alpha * 256 + c] = Math.floor((c * alpha + 127) / 255);
  }
  return table;
}

/// The pixels as the renderer uploads them: premultiplied as above, and blue first. The worker
/// hands them back so, and the page's thread has nothing left to do to them. Pixels in a typed
/// array go a pixel at a time, as one word, where the machine keeps a word's lowest byte first (as
/// every browser's does): then red is its lowest byte and alpha its highest.
function islesPrepared(pixels, table) {
  const wordsFit = pixels.buffer && pixels.byteOffset % 4 === 0 && pixels.length % 4 === 0 &&
    new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
  if (!wordsFit) {
    const out = islesPremultiplied(pixels);
    for (let i = 0; i < out.length; i += 4) {
      const red = out[i];
      out[i] = out[i + 2];
      out[i + 2] = red;
    }
    return out;
  }
  const premultiply = table || islesPremultiplyTable();
  const out = new Uint8Array(pixels.length);
  const from = new Uint32Array(pixels.buffer, pixels.byteOffset, pixels.length / 4);
  const to = new Uint32Array(out.buffer);
  for (let i = 0; i < from.length; ++i) {
    const pixel = from[i];
    const alpha = pixel >>> 24;
    if (alpha === 255) {
      to[i] = (pixel & 0xff00ff00) | ((pixel >>> 16) & 0xff) | ((pixel & 0xff) << 16);
    } else if (alpha !== 0) {  // A clear pixel stays black, as the array is.
      const row = alpha << 8;
      to[i] = (pixel & 0xff000000) | (premultiply[row | (pixel & 0xff)] << 16) |
        (premultiply[row | ((pixel >>> 8) & 0xff)] << 8) | premultiply[row | ((pixel >>> 16) & 0xff)];
    }
  }
  return out;
}

/// Every colour at every alpha, 256 by 256 pixels, row by alpha: what the worker first sends
/// through a canvas.
function islesPictureProbe() {
  const pixels = new Uint8ClampedArray(256 * 256 * 4);
  for (let alpha = 0; alpha < 256; ++alpha) {
    for (let c = 0; c < 256; ++c) pixels.set([c, 255 - c, (c * 7) & 255, alpha], (alpha * 256 + c) * 4);
  }
  return pixels;
}

/// Whether what a canvas handed `back` of the pixels `sent` premultiplies to the same bytes.
function islesKeepsPremultiplied(sent, back) {
  const want = islesPremultiplied(sent);
  return islesPremultiplied(back).every(function(value, i) { return value === want[i]; });
}

/// The worker itself, with the functions above beside it.
function islesPictureWorker() {
  const options = {premultiplyAlpha: "none", colorSpaceConversion: "none"};
  const table = islesPremultiplyTable();
  function drawn(bitmap) {
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d", {willReadFrequently: true});
    context.globalCompositeOperation = "copy";
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    return context.getImageData(0, 0, canvas.width, canvas.height).data;
  }
  const probe = new ImageData(islesPictureProbe(), 256, 256);
  const exact = createImageBitmap(probe, options).then(function(bitmap) {
    return islesKeepsPremultiplied(probe.data, drawn(bitmap));
  }).catch(function() { return false; });
  onmessage = function(event) {
    const id = event.data.id;
    exact.then(function(isExact) {
      if (!isExact) return postMessage({id: id, inexact: true});
      return createImageBitmap(event.data.blob, options).then(function(bitmap) {
        const width = bitmap.width;
        const height = bitmap.height;
        const pixels = islesPrepared(drawn(bitmap), table);
        postMessage({id: id, width: width, height: height, pixels: pixels.buffer}, [pixels.buffer]);
      });
    }).catch(function() { postMessage({id: id, failed: true}); });
  };
}

/// The worker's program: the functions that it uses, and a call of it.
function islesPictureWorkerSource() {
  const used = [islesPremultiplied, islesPremultiplyTable, islesPrepared, islesPictureProbe, islesKeepsPremultiplied];
  return used.map(String).join("\n") + "\n(" + String(islesPictureWorker) + ")();\n";
}

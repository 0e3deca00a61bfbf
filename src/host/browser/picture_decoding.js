// The program's side of the page's decoders of pictures (picture_decoding.cpp), for emscripten to
// link in as a library (--js-library). The page decodes the pictures (web/pictures.js), off its
// thread where it can, and hands back their pixels premultiplied and blue first, ready for the
// renderer; or else as the stored bytes, or bytes that premultiply to the same, for the renderer
// to premultiply. A picture that the page decoded ahead, as the program came, is taken from there
// if its bytes are the very bytes that the program asks for. The picture worker is
// picture_worker.js, which the build writes into the page.
//
// This emscripten's libraries take plain functions, not arrows, at their top level, each named
// for its call; inside them the page's script is as any other.

mergeInto(LibraryManager.library, {
  /// The program's side of the page's decoders, made at the first picture and held here.
  $islesPictures: function islesPictures() {
    if (islesPictures.made) return islesPictures.made;
    const decoders = Module.islesPictureDecoders;
    // What the page handed back ready, held for the program by number until it lets each go: it
    // goes to the GPU from here.
    let lastHeld = 0;
    const held = new Map();
    islesPictures.made = {
      /// Decodes the picture `bytes` of the file at `path`: a view of the program's memory, read
      /// before this returns. Unless `waited`, no screen waits for it yet, and raise() says when
      /// one does.
      decode: function(calls, id, path, bytes, waited) {
        const decoding = decoders.take(path, bytes) ||
          decoders.pixelsOf(new Blob([bytes]), {waited: waited, name: calls + "/" + id});
        decoding.then(function(decoded) {
          if (decoded.prepared) {
            const number = ++lastHeld;
            held.set(number, decoded);
            if (!_isles_picture_held(calls, id, number, decoded.width, decoded.height)) held.delete(number);
            return;
          }
          const at = _isles_picture_buffer(calls, id, decoded.width, decoded.height);
          if (!at) return;
          HEAPU8.set(decoded.pixels, at);
          _isles_picture_done(calls, id);
        }).catch(function() { _isles_picture_failed(calls, id); });
      },
      raise: function(calls, id) { decoders.raise(calls + "/" + id); },
      /// Rows of a picture that the page holds, into the same rows of the texture that is bound, as
      /// SDL's own uploads send them.
      sendRows: function(number, first, count) {
        const picture = held.get(number);
        const row = picture.width * 4;
        const gl = GL.currentContext.GLctx;
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, first, picture.width, count, gl.RGBA, gl.UNSIGNED_BYTE,
                         picture.pixels.subarray(first * row, (first + count) * row));
      },
      release: function(number) { held.delete(number); },
    };
    return islesPictures.made;
  },

  isles_picture_rows__deps: ["$GL", "$islesPictures"],
  isles_picture_rows: function isles_picture_rows(number, first, count) {
    islesPictures().sendRows(number, first, count);
  },
  isles_picture_release__deps: ["$islesPictures"],
  isles_picture_release: function isles_picture_release(number) {
    islesPictures().release(number);
  },

  isles_decode_picture__deps: ["$islesPictures"],
  isles_decode_picture: function isles_decode_picture(calls, id, path, bytes, size, waited) {
    islesPictures().decode(calls, id, UTF8ToString(path), HEAPU8.subarray(bytes, bytes + size), Boolean(waited));
  },
  isles_raise_picture__deps: ["$islesPictures"],
  isles_raise_picture: function isles_raise_picture(calls, id) {
    if (islesPictures.made) islesPictures.made.raise(calls, id);
  },
});

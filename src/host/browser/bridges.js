// The page's side of the calls that the program makes of it, for emscripten to link in (as a
// library of its own, --js-library): each is declared in C in the source that calls it, and calls
// back that source's exported functions with the answer. The picture worker is
// picture_worker.js, which the program's script carries too.
//
// This emscripten's libraries take plain functions, not arrows, at their top level; inside them the
// page's script is as any other.

mergeInto(LibraryManager.library, {
  // host/browser/http_folder.cpp. The page carries the program's requests out on its own line
  // (web/page/requests.js), and hears back here, where the program's memory is.
  $islesFetches: function() {
    return Module.programRequests({
      failed: function(calls, id, status) { _isles_fetch_failed(calls, id, status); },
      nearly: function(calls, id) { _isles_fetch_nearly(calls, id); },
      mostly: function(calls, id) { _isles_fetch_mostly(calls, id); },
      done: function(calls, id, chunks, length, answer, fileLength) {
        const at = _isles_fetch_buffer(calls, id, length);
        if (!at) return;
        let to = at;
        for (const chunk of chunks) {
          HEAPU8.set(chunk, to);
          to += chunk.byteLength;
        }
        _isles_fetch_done(calls, id, answer, fileLength);
      },
    });
  },

  isles_start_fetch__deps: ["$islesFetches"],
  isles_start_fetch: function(calls, id, path, from, size, coming, waited, delay, patience, perByte, fresh) {
    if (!Module.islesFetches) Module.islesFetches = islesFetches();
    Module.islesFetches.start(calls, id, UTF8ToString(path), from, size, coming, waited, delay, patience, perByte, fresh);
  },

  isles_drop_fetch: function(calls, id) {
    if (Module.islesFetches) Module.islesFetches.drop(calls, id);
  },

  isles_wake_line_in: function(folder, seconds) {
    setTimeout(function() { _isles_wake_line(folder); }, 1000 * seconds);
  },

  isles_listen_to_network: function(folder) {
    addEventListener("online", function() { _isles_wake_line(folder); });
  },

  isles_checked_on_its_way: function() {
    return Boolean(navigator.serviceWorker && navigator.serviceWorker.controller);
  },

  /// The build's list of its files (web/page/build_list.js). The program frees the list.
  isles_ask_for_build: function(folder, patience) {
    Module.askForBuild(patience, function(list, forNow) {
      _isles_build_listed(folder, list === null ? 0 : allocateUTF8(list), forNow ? 1 : 0);
    });
  },

  /// The title is up, with all that it waited for: `titleUp` of web/page.js.
  isles_title_up: function() {
    if (Module.titleUp) Module.titleUp();
  },

  /// Over the game, in the page's own words: `lineSays` of web/page.js.
  isles_say_of_line: function(words) {
    if (Module.lineSays) Module.lineSays(UTF8ToString(words));
  },

  // host/browser/local_storage.cpp. A string that comes back was allocated for the program, and is
  // its to free.

  /// Finds the page's storage (web/page/storage.js), or none if the browser refuses it: then each
  /// set says why.
  isles_find_storage: function() {
    Module.islesStorage.findStorage();
  },

  /// A copy of `text` for the program, in UTF-8 and ending in a zero, which the program frees. A
  /// record is tens of kilobytes, which the browser's own encoder takes at once, where emscripten's
  /// helpers walk it a character at a time in script that a visit's first save finds still slow.
  $islesNewText__deps: ["malloc"],
  $islesNewText: function(text) {
    const bytes = new TextEncoder().encode(text);
    const at = _malloc(bytes.length + 1);
    if (!at) throw new Error("there is no memory for a text of " + bytes.length + " bytes");
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    return at;
  },

  /// The `length` bytes of UTF-8 that the program wrote `at`, by the browser's own decoder.
  $islesTextAt: function(at, length) {
    return new TextDecoder().decode(HEAPU8.subarray(at, at + length));
  },

  isles_get_item__deps: ["$islesNewText"],
  isles_get_item: function(key) {
    const value = Module.islesStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : islesNewText(value);
  },

  /// Null if the value was set, or else why it was not, after a "!" if for want of room.
  isles_set_item__deps: ["$islesTextAt"],
  isles_set_item: function(key, value, length) {
    const refused = Module.islesStorage.setItem(UTF8ToString(key), islesTextAt(value, length));
    return refused === null ? 0 : allocateUTF8(refused);
  },

  /// The keys that begin with the prefix, a line each: none of ours holds a line's end.
  isles_keys_from: function(prefix) {
    const found = Module.islesStorage.keysFrom(UTF8ToString(prefix));
    return found === null ? 0 : allocateUTF8(found.join("\n"));
  },

  isles_remove_item: function(key) {
    Module.islesStorage.removeItem(UTF8ToString(key));
  },

  // host/browser/open_in_new_tab.cpp.
  isles_open_in_new_tab: function(address) {
    window.open(UTF8ToString(address), "_blank", "noopener");
  },

  // host/browser/page_life.cpp.
  isles_listen_to_page: function(loop) {
    // A game that has failed, or lost its screen, is told nothing more.
    const tell = function(shown) {
      if (!Module.hasFailed() && !Module.islesScreenLost) Module._isles_page_shown(loop, shown ? 1 : 0);
    };
    // A phone turned upright hides the game behind the page's request to turn it back.
    const seen = function() {
      return document.visibilityState === "visible" && !(Module.upright && Module.upright());
    };
    document.addEventListener("visibilitychange", function() { tell(seen()); });
    window.addEventListener("resize", function() { tell(seen()); });
    window.addEventListener("pagehide", function() { tell(false); });
    window.addEventListener("pageshow", function() { tell(seen()); });
    tell(seen());
  },

  // The browser may take the WebGL context away, as a phone short of memory does, and give it back
  // later: or never, and then only a new page draws again. Whatever was drawn with it is gone, and
  // the picture reader's context is lost with it, so the page comes back as a new page, from the
  // saved game: the game is saved at once, and says so on the page until then.
  isles_listen_to_screen: function(loop) {
    Module.canvas.addEventListener("webglcontextlost", function(event) {
      event.preventDefault();  // Or the browser would never give it back.
      if (Module.islesScreenLost || Module.hasFailed()) return;
      Module.islesScreenLost = true;
      Module._isles_screen_lost(loop);
    });
    Module.canvas.addEventListener("webglcontextrestored", function() {
      if (Module.islesScreenLost && !Module.hasFailed()) Module._isles_screen_back(loop, 0);
    });
  },

  /// Says over the page that the screen is gone, and why the game could not be saved if it could
  /// not. A tap goes on at once, as a new page.
  isles_say_screen_lost: function(loop, failure) {
    if (Module.screenLost) Module.screenLost(UTF8ToString(failure), function() { Module._isles_screen_back(loop, 1); });
  },

  isles_reload_page: function() {
    location.reload();
  },

  // host/browser/page_loop.cpp.

  /// The page's own script: `fail` of web/page.js. A new page may go on, as from a file that had
  /// not yet been put on the server: a tap tries.
  isles_show_on_page: function(message) {
    if (Module.fail) Module.fail(UTF8ToString(message), {again: true});
  },

  /// For whoever plays the page as a player would, such as its test: where the stage lies on the
  /// canvas, by the game's own letterbox.
  isles_share_stage: function(loop) {
    Module.islesStage = function() {
      return {
        width: _isles_stage_side(loop, 0),
        height: _isles_stage_side(loop, 1),
        left: _isles_stage_edge(loop, 0),
        top: _isles_stage_edge(loop, 1),
        right: _isles_stage_edge(loop, 2),
        bottom: _isles_stage_edge(loop, 3),
      };
    };
  },

  /// The page's own script: it keeps its progress up until the game draws.
  isles_tell_page_it_draws: function() {
    if (Module.drawing) Module.drawing();
  },

  // host/browser/picture_decoding.cpp. The page decodes the pictures (web/pictures.js), off its
  // thread where it can, and hands back their pixels premultiplied and blue first, ready for the
  // renderer; or else as the stored bytes, or bytes that premultiply to the same, for the renderer
  // to premultiply. A picture that the page decoded ahead, as the program came, is taken from
  // there if its bytes are the very bytes that the program asks for.

  /// The program's side of the page's decoder of pictures, made once, at the first picture.
  $islesPictures: function() {
    const decoders = Module.islesPictureDecoders;
    // What the page handed back ready, kept for the program by number until it lets each go: it
    // goes to the GPU from here.
    let lastHeld = 0;
    const held = new Map();
    return {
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
  },

  isles_picture_rows__deps: ["$GL"],
  isles_picture_rows: function(number, first, count) {
    Module.islesPictures.sendRows(number, first, count);
  },
  isles_picture_release: function(number) {
    Module.islesPictures.release(number);
  },

  isles_decode_picture__deps: ["$islesPictures"],
  isles_decode_picture: function(calls, id, path, bytes, size, waited) {
    if (!Module.islesPictures) Module.islesPictures = islesPictures();
    Module.islesPictures.decode(calls, id, UTF8ToString(path), HEAPU8.subarray(bytes, bytes + size), Boolean(waited));
  },
  isles_raise_picture: function(calls, id) {
    if (Module.islesPictures) Module.islesPictures.raise(calls, id);
  },
});

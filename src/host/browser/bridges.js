// The page's side of the calls that the program makes of it, for emscripten to link in (as a
// library of its own, --js-library): each is declared in C in the source that calls it, and calls
// back that source's exported functions with the answer. The picture worker is
// picture_worker.js, which the program's script carries too.
//
// This emscripten's libraries take plain functions, not arrows, at their top level; inside them the
// page's script is as any other.

mergeInto(LibraryManager.library, {
  // host/browser/http_folder.cpp. A page that is being left breaks off its requests: that is no
  // fault of the server's, and the game that asked is gone with the page, so it is told nothing. A
  // piece of a file is asked for by its range; a server that sends whole files only answers it
  // whole, which the program takes as the file. A request that goes too long without a byte, by
  // the patience that the program gives it, is broken off and said to have had no answer, as one
  // is that the network drops: the program asks again. Once the page has said that a new version
  // of the game is out, which the site's worker serves this page no file of, a request is neither
  // sent nor said to have failed: it waits for the page to go to the new version, asking nothing.
  $islesFetches: function() {
    // The line's rules, which the page hands over from the one place that the program's come from
    // too (web/shared/rules.js): what an answer handed to the program is (a piece, or how the whole
    // file came: FetchLine::Whole, fetch_line.h), and why the site's worker gave a whole in the
    // place of a piece.
    const rules = Module.islesLine;
    const kAnswer = rules.answer;
    const kInstead = rules.wholeInPlaceOfPiece;
    const newBuildSaid = function() { return Boolean(Module.newBuildSaid && Module.newBuildSaid()); };
    const leaving = {now: false};
    addEventListener("pagehide", function() { leaving.now = true; });
    addEventListener("pageshow", function() { leaving.now = false; });
    // Those that wait to be sent again, which go at once when the network is back.
    const delayed = new Map();
    addEventListener("online", function() {
      for (const send of Array.from(delayed.values())) send();
    });
    const going = new Map();
    // What the server said of each file with a piece of it, by its path.
    const validators = new Map();
    // A request's patience runs only while the page runs, and nothing comes for any request: a
    // page that was busy, or hidden, for a while has its answers still to read, which would have
    // come, and a line that is busy bringing the others' bytes may hold this one's behind them.
    const kTick = 500;
    /// How long the line must have brought nothing before it is taken as quiet: a slow line brings
    /// a server's chunks of 64 KB more than a second apart.
    const kQuiet = 3000;
    let ticking = 0;
    let ticked = 0;
    let moved = 0;
    const tick = function() {
      const now = performance.now();
      const step = now - moved < kQuiet ? 0 : Math.min(now - ticked, 2 * kTick);
      ticked = now;
      for (const request of going.values()) {
        if (!request.sent) continue;
        request.waited += step;
        if (request.waited > request.allowed) request.controller.abort();
      }
      if (going.size === 0) {
        clearInterval(ticking);
        ticking = 0;
      }
    };
    // The line's rate, in bytes a millisecond, as the answers so far have shown it: for a short
    // answer, which has come before it can show its own. One that is longer is judged by its own
    // bytes alone, so that no rate of the site's worker's copies takes it for nearly in.
    let lineRate = 0;
    const kRateSample = rules.rateSample;
    /// How many ms the rest of an answer would take the line: `had` of `told` bytes, `since` ms
    /// after it began, which took `roundTrip` ms. By its own rate once it has shown one; before,
    /// by the line's, where `shortAnswer` says that it may stand for the answer's; else without end.
    const restTakes = function(had, told, since, roundTrip, shortAnswer) {
      const own = since >= roundTrip && had > 0;
      if (!own && !shortAnswer) return Infinity;
      const rate = own ? had / since : lineRate;
      return rate > 0 ? (told - had) / rate : Infinity;
    };
    /// Whether all but a round trip of an answer has come: `had` of `told` bytes, `since` ms after
    /// it began, which took `roundTrip` ms and tells the line's round trip. The program then asks
    /// for what comes next, so that the line is not idle while that goes out.
    const nearlyIn = function(had, told, since, roundTrip) {
      return restTakes(had, told, since, roundTrip, told <= kRateSample) <= roundTrip;
    };
    /// Whether all but `kFinishing` ms of an answer has come: it then goes on to its end, whatever
    /// the program comes to wait for (FetchLine::kFinishing, fetch_line.h). By its own rate once it
    /// has shown one; before, where no more than a short answer's bytes are still to come, by the
    /// line's, as a small file may be all but in before it has shown its own.
    const kFinishing = 1000 * rules.finishing;
    const mostlyIn = function(had, told, since, roundTrip) {
      return restTakes(had, told, since, roundTrip, told - had <= kRateSample) <= kFinishing;
    };
    const learnRate = function(had, since) {
      if (had < kRateSample || since <= 0) return;
      lineRate = lineRate ? (1 - rules.rateWeight) * lineRate + rules.rateWeight * (had / since) : had / since;
    };
    return {
      start: function(calls, id, path, from, size, coming, waited, delay, patience, perByte, fresh) {
        const key = calls + "/" + id;
        const headers = {};
        if (from > 0 || size >= 0) headers.Range = "bytes=" + from + "-" + (size >= 0 ? from + size - 1 : "");
        // A piece after the first carries what the server said of the file with the first
        // (If-Range), so that a file changed on the server meanwhile comes whole, not joined of two.
        if (from > 0 && validators.has(path)) headers["If-Range"] = validators.get(path);
        const address = new URL(path, document.baseURI);
        const request = {controller: new AbortController(), timer: 0, dropped: false, sent: false, waited: 0, allowed: 0};
        going.set(key, request);
        const over = function() {
          clearTimeout(request.timer);
          going.delete(key);
        };
        // Given up once `bytes` more have not come within their time.
        const allow = function(bytes) {
          moved = performance.now();
          request.waited = 0;
          request.allowed = 1000 * (patience + Math.max(bytes, 0) * perByte);
        };
        const send = function() {
          delayed.delete(key);
          clearTimeout(request.timer);
          if (request.dropped) return;
          if (newBuildSaid()) return over();
          // Until its answer says how much is coming, as much as the file's length leaves.
          allow(coming);
          request.sent = true;
          if (!ticking) {
            ticked = performance.now();
            ticking = setInterval(tick, kTick);
          }
          // The page may have asked for the file already, whole, which the program takes as the file;
          // but not once what came was no build's. What comes of it meanwhile is this request's,
          // and so is its patience: an early answer that goes too long without a byte is broken
          // off, and the file asked for as if it had never been.
          const heard = function() {
            moved = performance.now();
            request.waited = 0;
          };
          let early = !fresh && Module.takeEarly && Module.takeEarly(path, {signal: request.controller.signal, took: heard});
          let sentAt = performance.now();
          const asked = function() {
            early = null;
            if (request.dropped) return Promise.reject(new Error("dropped"));
            if (request.controller.signal.aborted) request.controller = new AbortController();
            request.waited = 0;
            sentAt = performance.now();
            return fetch(address, {headers: headers, signal: request.controller.signal, cache: fresh ? "no-cache" : "default"});
          };
          const givenUp = function(signal) {
            return new Promise(function(resolve, reject) {
              signal.addEventListener("abort", function() { reject(new Error("no answer in time")); }, {once: true});
            });
          };
          (early ? Promise.race([early, givenUp(request.controller.signal)]).catch(asked) : asked())
            .then(function(response) {
              const headAt = performance.now();
              if (!response.ok) {
                over();
                if (response.body) response.body.cancel().catch(function() {});
                return _isles_fetch_failed(calls, id, response.status);
              }
              const tag = response.headers.get("ETag");
              const validator = tag && !tag.startsWith("W/") ? tag : response.headers.get("Last-Modified");
              if (validator) validators.set(path, validator);
              // The whole file: as the server sent it, as the site's worker gave it in the place of
              // a piece whose answer would not do or of one after an earlier piece that never
              // passed it, or as the server sends a file that has changed since the piece whose
              // validator this one, or the worker's request for it, carried.
              const instead = response.headers.get(kInstead.header);
              let answer = kAnswer.whole;
              if (instead === kInstead.missed) answer = kAnswer.missed;
              else if (instead === kInstead.changed || (!instead && headers["If-Range"])) answer = kAnswer.changed;
              else if (instead) answer = kAnswer.wholeInPlaceOfAPiece;
              let length = 0;
              if (response.status === 206) {
                // A piece that does not give the file's length (`bytes a-b/*`) cannot tell when
                // the file is whole: the program asks for it whole instead (kPieceOfNoLength,
                // fetch_line.h).
                const whole = /\/(\d+)$/.exec(response.headers.get("Content-Range") || "");
                if (!whole) {
                  over();
                  // Nobody reads it: left, it would hold its connection, one of the few that the
                  // browser gives a server, for as long as the server has bytes to send.
                  response.body.cancel().catch(function() {});
                  return _isles_fetch_failed(calls, id, 206);
                }
                answer = kAnswer.piece;
                length = Number(whole[1]);
              }
              const told = Number(response.headers.get("Content-Length")) || coming;
              allow(told);
              const chunks = [];
              let had = 0;
              // An answer that the page had already tells nothing of the line.
              const roundTrip = headAt - sentAt;
              let nearly = Boolean(early) || !(told > 0);
              let mostly = nearly;
              const sayIfNearlyIn = function() {
                if (had >= told) return;
                const since = performance.now() - headAt;
                if (!mostly && mostlyIn(had, told, since, roundTrip)) {
                  mostly = true;
                  _isles_fetch_mostly(calls, id);
                }
                if (nearly || !nearlyIn(had, told, since, roundTrip)) return;
                nearly = true;
                _isles_fetch_nearly(calls, id);
              };
              sayIfNearlyIn();
              const reader = response.body.getReader();
              const read = function() {
                return reader.read().then(function(part) {
                  if (part.done) return;
                  chunks.push(part.value);
                  had += part.value.byteLength;
                  allow(told - had);
                  sayIfNearlyIn();
                  return read();
                });
              };
              return read().then(function() {
                if (!early) learnRate(had, performance.now() - headAt);
                over();
                const at = _isles_fetch_buffer(calls, id, had);
                if (!at) return;
                let to = at;
                for (const chunk of chunks) {
                  HEAPU8.set(chunk, to);
                  to += chunk.byteLength;
                }
                _isles_fetch_done(calls, id, answer, length);
              });
            })
            .catch(function() {
              over();
              if (leaving.now || request.dropped || newBuildSaid()) return;
              _isles_fetch_failed(calls, id, 0);
            });
        };
        if (delay > 0) {
          delayed.set(key, send);
          request.timer = setTimeout(send, 1000 * delay);
        } else {
          send();
        }
      },
      drop: function(calls, id) {
        const key = calls + "/" + id;
        const request = going.get(key);
        if (!request) return;
        request.dropped = true;
        clearTimeout(request.timer);
        request.controller.abort();
        delayed.delete(key);
        going.delete(key);
      },
    };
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

  /// The build's list of its files is the one that the site's worker is written with, which the
  /// build writes beside it as data (build.json, web/write_worker.mjs), as the server holds it now. A
  /// server's passing trouble is tried again a few times, and so is a request that goes `patience`
  /// seconds without a byte, as a stalled connection would hold every file that waits to be checked
  /// for good; a site without one lists nothing.
  isles_ask_for_build: function(folder, patience) {
    const kAgain = Module.islesLine.waits;
    // The program frees the list.
    const listed = function(list, forNow) {
      _isles_build_listed(folder, list === null ? 0 : allocateUTF8(list), forNow ? 1 : 0);
    };
    const ask = function(tries) {
      const again = function() {
        if (tries < kAgain.length) setTimeout(function() { ask(tries + 1); }, 1000 * kAgain[tries]);
        else listed(null, true);
      };
      const controller = new AbortController();
      let timer = 0;
      const heard = function() {
        clearTimeout(timer);
        timer = setTimeout(function() { controller.abort(); }, 1000 * patience);
      };
      heard();
      const textOf = function(response) {
        const reader = response.body.getReader();
        const decoder = new TextDecoder();
        let text = "";
        const read = function() {
          return reader.read().then(function(part) {
            heard();
            if (part.done) return text + decoder.decode();
            text += decoder.decode(part.value, {stream: true});
            return read();
          });
        };
        return read();
      };
      fetch(new URL("build.json", document.baseURI), {cache: "no-cache", signal: controller.signal})
        .then(function(response) {
          heard();
          if (response.status === 404 || response.status === 410) return listed(null);
          if (!response.ok) return again();
          return textOf(response).then(function(text) {
            let files = null;
            try {
              files = JSON.parse(text).files;
            } catch {
              files = null;
            }
            if (!files || typeof files !== "object") return listed(null);
            // By the file's path, as the program names it: the list gives its address.
            listed(Object.keys(files).map(function(address) {
              return files[address] + " " + address.split("/").map(decodeURIComponent).join("/");
            }).join("\n"));
          });
        })
        .catch(again)
        .finally(function() { clearTimeout(timer); });
    };
    ask(0);
  },

  /// Over the game, in the page's own words: `lineSays` of web/page.js.
  isles_say_of_line: function(words) {
    if (Module.lineSays) Module.lineSays(UTF8ToString(words));
  },

  // host/browser/local_storage.cpp. A string that comes back was allocated for the program, and is
  // its to free.

  /// Finds the page's storage, or null if the browser refuses it: then `islesStorageRefusal` says
  /// why.
  isles_find_storage: function() {
    try {
      Module.islesStorage = window.localStorage || null;
      if (!Module.islesStorage) Module.islesStorageRefusal = "the browser keeps nothing for this page";
    } catch {
      Module.islesStorage = null;
      Module.islesStorageRefusal = "the browser lets this page keep nothing";
    }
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
    if (!Module.islesStorage) return 0;
    const value = Module.islesStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : islesNewText(value);
  },

  /// Null if the value was set, or else why it was not, after a "!" if for want of room.
  isles_set_item__deps: ["$islesTextAt"],
  isles_set_item: function(key, value, length) {
    if (!Module.islesStorage) return allocateUTF8(Module.islesStorageRefusal);
    try {
      Module.islesStorage.setItem(UTF8ToString(key), islesTextAt(value, length));
      return 0;
    } catch (error) {
      const full = error.name === "QuotaExceededError" || error.code === 22;
      return allocateUTF8(full ? "!the browser has no more room for this page" : String(error.message || error));
    }
  },

  /// The keys that begin with the prefix, a line each: none of ours holds a line's end.
  isles_keys_from: function(prefix) {
    const storage = Module.islesStorage;
    if (!storage) return 0;
    const start = UTF8ToString(prefix);
    const found = [];
    for (let i = 0; i < storage.length; ++i) {
      const key = storage.key(i);
      if (key !== null && key.startsWith(start) && !key.includes("\n")) found.push(key);
    }
    return allocateUTF8(found.join("\n"));
  },

  isles_remove_item: function(key) {
    if (Module.islesStorage) Module.islesStorage.removeItem(UTF8ToString(key));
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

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
  // whole, which the program takes as the file.
  isles_start_fetch: function(calls, id, path, from, size, waited) {
    if (!Module.islesLeaving) {
      Module.islesLeaving = {now: false};
      addEventListener("pagehide", function() { Module.islesLeaving.now = true; });
      addEventListener("pageshow", function() { Module.islesLeaving.now = false; });
    }
    const headers = {};
    if (from > 0 || size >= 0) headers.Range = "bytes=" + from + "-" + (size >= 0 ? from + size - 1 : "");
    // A fetch that a screen waits for and that has no answer at all, offline or cut off, waits for
    // the network and is tried again, rather than end the game: the page says so meanwhile. One
    // ahead of need is given up, and the program asks again when it must.
    const name = UTF8ToString(path);
    const address = new URL(name, document.baseURI);
    // The page may have asked for the file already, whole, which the program takes as the file.
    let early = Module.takeEarly && Module.takeEarly(name);
    const attempt = function() {
      const asked = early ? early.catch(function() { return fetch(address, {headers: headers}); })
                          : fetch(address, {headers: headers});
      early = null;
      asked
        .then(function(response) {
          if (!response.ok) return _isles_fetch_failed(calls, id, response.status);
          let length = -1;
          if (response.status === 206) {
            const whole = /\/(\d+)$/.exec(response.headers.get("Content-Range") || "");
            if (!whole) return _isles_fetch_failed(calls, id, 206);
            length = Number(whole[1]);
          }
          return response.arrayBuffer().then(function(buffer) {
            if (Module.networkBack) Module.networkBack();
            const at = _isles_fetch_buffer(calls, id, buffer.byteLength);
            if (!at) return;
            HEAPU8.set(new Uint8Array(buffer), at);
            _isles_fetch_done(calls, id, length);
          });
        })
        .catch(function() {
          if (Module.islesLeaving.now) return;
          if (waited && Module.waitForNetwork) Module.waitForNetwork(attempt);
          else _isles_fetch_failed(calls, id, 0);
        });
    };
    attempt();
  },

  isles_waiting_for_network: function() {
    return Boolean(Module.waitsForNetwork && Module.waitsForNetwork());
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

  isles_get_item: function(key) {
    if (!Module.islesStorage) return 0;
    const value = Module.islesStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : allocateUTF8(value);
  },

  /// Null if the value was set, or else why it was not, after a "!" if for want of room.
  isles_set_item: function(key, value) {
    if (!Module.islesStorage) return allocateUTF8(Module.islesStorageRefusal);
    try {
      Module.islesStorage.setItem(UTF8ToString(key), UTF8ToString(value));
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

  /// The page's own script: `fail` of web/page.js.
  isles_show_on_page: function(message) {
    if (Module.fail) Module.fail(UTF8ToString(message));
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

  // host/browser/picture_decoding.cpp. The pixels come from a worker of the page's
  // (picture_worker.js), which decodes the picture and draws it on a canvas of its own, off the
  // page's thread: a canvas keeps its colours premultiplied and hands them back divided by alpha
  // again, and that round trip loses nothing that premultiplying would keep if it rounds to nearest
  // both ways, so that premultiplying gives the desktop's bytes. The worker premultiplies them
  // itself, as the renderer would, and hands them back ready. It first tries the round trip on
  // every colour at every alpha; where a browser rounds otherwise, or gives no such worker, WebGL
  // hands the bytes back exactly, on the page's thread, for the renderer to premultiply.

  /// The page's decoder of pictures, made once, at the first picture.
  $islesPictures: function() {
    const options = {premultiplyAlpha: "none", colorSpaceConversion: "none"};

    let reader = null;
    function byWebGl(blob) {
      return createImageBitmap(blob, options).then(function(bitmap) {
        if (!reader) {
          const canvas = document.createElement("canvas");
          reader = canvas.getContext("webgl", {premultipliedAlpha: false, antialias: false});
          reader.pixelStorei(reader.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
          reader.pixelStorei(reader.UNPACK_COLORSPACE_CONVERSION_WEBGL, reader.NONE);
          reader.pixelStorei(reader.UNPACK_FLIP_Y_WEBGL, false);
          reader.bindTexture(reader.TEXTURE_2D, reader.createTexture());
          reader.bindFramebuffer(reader.FRAMEBUFFER, reader.createFramebuffer());
        }
        const gl = reader;
        const width = bitmap.width;
        const height = bitmap.height;
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        bitmap.close();
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D,
                                gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
        const pixels = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
        return {width: width, height: height, pixels: pixels, prepared: false};
      });
    }

    // A few workers, so that the pictures of a screen decode side by side: each draws and reads
    // back one picture at a time, on its own thread.
    const kWorkers = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
    let decoders = null;
    let lastId = 0;
    const waiting = new Map();
    function giveUpOnWorkers() {
      for (const decoder of decoders || []) decoder.terminate();
      decoders = [];
      for (const entry of waiting.values()) entry.resolve(byWebGl(entry.blob));
      waiting.clear();
    }
    function startWorker(program) {
      const started = new Worker(program);
      started.busy = 0;
      started.onmessage = function(event) {
        const answer = event.data;
        const entry = waiting.get(answer.id);
        if (!entry) return;
        waiting.delete(answer.id);
        --started.busy;
        if (answer.pixels) {
          entry.resolve({width: answer.width, height: answer.height, pixels: new Uint8Array(answer.pixels), prepared: true});
        } else if (answer.inexact) {
          entry.resolve(byWebGl(entry.blob));
          giveUpOnWorkers();
        } else {
          entry.reject(new Error("not decoded"));
        }
      };
      started.onerror = giveUpOnWorkers;
      return started;
    }
    function startWorkers() {
      try {
        if (typeof OffscreenCanvas === "undefined" || typeof Worker === "undefined") return [];
        const program = new Blob([islesPictureWorkerSource()], {type: "text/javascript"});
        return Array.from({length: kWorkers}, function() { return startWorker(URL.createObjectURL(program)); });
      } catch {
        return [];
      }
    }
    function pixelsOf(blob) {
      if (decoders === null) decoders = startWorkers();
      if (!decoders.length) return byWebGl(blob);
      const decoder = decoders.reduce(function(idlest, next) { return next.busy < idlest.busy ? next : idlest; });
      ++decoder.busy;
      const id = ++lastId;
      return new Promise(function(resolve, reject) {
        waiting.set(id, {blob: blob, resolve: resolve, reject: reject});
        decoder.postMessage({id: id, blob: blob});
      });
    }
    return {
      pixelsOf: pixelsOf,
      way: function() { return decoders && decoders.length ? "worker" : "webgl"; },
      workers: function() { return decoders ? decoders.length : 0; },
      decode: function(calls, id, blob) {
        pixelsOf(blob).then(function(decoded) {
          const at = _isles_picture_buffer(calls, id, decoded.width, decoded.height);
          if (!at) return;
          HEAPU8.set(decoded.pixels, at);
          _isles_picture_done(calls, id, decoded.prepared ? 1 : 0);
        }).catch(function() { _isles_picture_failed(calls, id); });
      },
    };
  },

  isles_decode_picture__deps: ["$islesPictures"],
  isles_decode_picture: function(calls, id, bytes, size) {
    if (!Module.islesPictures) Module.islesPictures = islesPictures();
    Module.islesPictures.decode(calls, id, new Blob([HEAPU8.slice(bytes, bytes + size)]));
  },
});

// The page's side of the program's fetches (http_folder.cpp), for emscripten to link in as a
// library (--js-library): the page carries each request out on its own line (web/page/requests.js),
// and hears back here, where the program's memory is. Besides, it wakes the line when it is time,
// or the network is back, asks for the site's list of the build's files, and tells the page what
// the line says and that the title is up.
//
// This emscripten's libraries take plain functions, not arrows, at their top level, each named
// for its call; inside them the page's script is as any other.

mergeInto(LibraryManager.library, {
  /// The program's requests on the page's line, made at the first of them and held here.
  $islesRequests: function islesRequests() {
    if (!islesRequests.made) {
      islesRequests.made = Module.programRequests({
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
    }
    return islesRequests.made;
  },

  isles_start_fetch__deps: ["$islesRequests"],
  isles_start_fetch: function isles_start_fetch(calls, id, path, from, size, coming, waited, delay, patience, perByte, fresh) {
    islesRequests().start(calls, id, UTF8ToString(path), from, size, coming, waited, delay, patience, perByte, fresh);
  },

  isles_drop_fetch__deps: ["$islesRequests"],
  isles_drop_fetch: function isles_drop_fetch(calls, id) {
    if (islesRequests.made) islesRequests.made.drop(calls, id);
  },

  isles_wake_line_in: function isles_wake_line_in(folder, seconds) {
    setTimeout(function() { _isles_wake_line(folder); }, 1000 * seconds);
  },

  isles_listen_to_network: function isles_listen_to_network(folder) {
    addEventListener("online", function() { _isles_wake_line(folder); });
  },

  isles_checked_on_its_way: function isles_checked_on_its_way() {
    return Boolean(navigator.serviceWorker && navigator.serviceWorker.controller);
  },

  /// The build's list of its files (web/page/build_list.js). The program frees the list.
  isles_ask_for_build: function isles_ask_for_build(folder, patience) {
    Module.askForBuild(patience, function(list, forNow) {
      _isles_build_listed(folder, list === null ? 0 : allocateUTF8(list), forNow ? 1 : 0);
    });
  },

  /// The title is up, with all that it waited for: `titleUp` of web/page.js.
  isles_title_up: function isles_title_up() {
    if (Module.titleUp) Module.titleUp();
  },

  /// Over the game, in the page's own words: `lineSays` of web/page.js.
  isles_say_of_line: function isles_say_of_line(words) {
    if (Module.lineSays) Module.lineSays(UTF8ToString(words));
  },
});

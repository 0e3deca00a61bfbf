// The page's side of a lost screen (page_life.cpp), for emscripten to link in as a library
// (--js-library). The browser may take the WebGL context away, as a phone short of memory does,
// and give it back later: or never, and then only a new page draws again. Whatever was drawn with
// it is gone, and the picture reader's context is lost with it, so the page comes back as a new
// page, from the saved game: the game is saved at once, and says so on the page until then.
//
// This emscripten's libraries take plain functions, not arrows, at their top level, each named
// for its call.

mergeInto(LibraryManager.library, {
  /// Whether the screen is lost: the page's life (page_life.js) tells the game nothing more then.
  $islesScreen: {lost: false},

  isles_listen_to_screen__deps: ["$islesScreen"],
  isles_listen_to_screen: function isles_listen_to_screen(loop) {
    Module.canvas.addEventListener("webglcontextlost", function(event) {
      event.preventDefault();  // Or the browser would never give it back.
      if (islesScreen.lost || Module.hasFailed()) return;
      islesScreen.lost = true;
      Module._isles_screen_lost(loop);
    });
    Module.canvas.addEventListener("webglcontextrestored", function() {
      if (islesScreen.lost && !Module.hasFailed()) Module._isles_screen_back(loop, 0);
    });
  },

  /// Says over the page that the screen is gone, and why the game could not be saved if it could
  /// not: `screenLost` of web/page.js. A tap goes on at once, as a new page.
  isles_say_screen_lost: function isles_say_screen_lost(loop, failure) {
    if (Module.screenLost) Module.screenLost(UTF8ToString(failure), function() { Module._isles_screen_back(loop, 1); });
  },

  isles_reload_page: function isles_reload_page() {
    location.reload();
  },
});

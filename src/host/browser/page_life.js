// The page's side of the page's life (page_life.cpp), for emscripten to link in as a library
// (--js-library): whether the game is seen, as the page is shown, hidden or left, or a phone is
// turned upright, which the program hears as its loop goes on or stands still.
//
// This emscripten's libraries take plain functions, not arrows, at their top level, each named
// for its call.

mergeInto(LibraryManager.library, {
  // Of lost_screen.js: a game whose screen is lost waits for a new page.
  isles_listen_to_page__deps: ["$islesScreen"],
  isles_listen_to_page: function isles_listen_to_page(loop) {
    // A game that has failed, or lost its screen, is told nothing more.
    const tell = function(shown) {
      if (!Module.hasFailed() && !islesScreen.lost) Module._isles_page_shown(loop, shown ? 1 : 0);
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
});

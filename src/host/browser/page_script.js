// The page's side of the program's loop on the page (page_loop.cpp), for emscripten to link in as
// a library (--js-library): the page's own script hears that the game draws, or why it failed, and
// is told where the game's stage lies on the canvas.
//
// This emscripten's libraries take plain functions, not arrows, at their top level, each named
// for its call.

mergeInto(LibraryManager.library, {
  /// `fail` of web/page.js. A new page may go on, as from a file that had not yet been put on the
  /// server: a tap tries.
  isles_show_on_page: function isles_show_on_page(message) {
    if (Module.fail) Module.fail(UTF8ToString(message), {again: true});
  },

  /// For whoever plays the page as a player would, such as its test: where the stage lies on the
  /// canvas, by the game's own letterbox, on the page's timeline each time that it moves.
  isles_stage_placed: function isles_stage_placed(width, height, left, top, right, bottom) {
    performance.mark("ninety-isles: stage", {detail: {width, height, left, top, right, bottom}});
  },

  /// `drawing` of web/page.js: the page keeps its progress up until the game draws.
  isles_tell_page_it_draws: function isles_tell_page_it_draws() {
    if (Module.drawing) Module.drawing();
  },
});

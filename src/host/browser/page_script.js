// The page's side of the program's loop on the page (page_loop.cpp), for emscripten to link in as
// a library (--js-library): the page's own script hears that the game draws, or why it failed, and
// is given where the game's stage lies on the canvas.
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
  /// canvas, by the game's own letterbox.
  isles_share_stage: function isles_share_stage(loop) {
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

  /// `drawing` of web/page.js: the page keeps its progress up until the game draws.
  isles_tell_page_it_draws: function isles_tell_page_it_draws() {
    if (Module.drawing) Module.drawing();
  },
});

// The page's side of what the game tells it that it shows (main.cpp), for emscripten to link in as
// a library (--js-library): marks on the page's timeline, each time that it changes, for whoever
// plays the page as a player would, such as its test and its benches. The last mark of each name
// says what the game shows now.
//
// This emscripten's libraries take plain functions, not arrows, at their top level, each named
// for its call.

mergeInto(LibraryManager.library, {
  /// The scene that is up (0 for none, then the title, the comic, the home, the departure and the
  /// battle), and whether it waits for pictures of its own.
  isles_scene_shown: function isles_scene_shown(scene, waiting) {
    performance.mark("ninety-isles: scene", {detail: {scene, waiting: waiting !== 0}});
  },

  /// Where the pointing hand's fingertip is on the stage, or null while no hint is up.
  isles_hint_shown: function isles_hint_shown(shown, x, y) {
    performance.mark("ninety-isles: hint", {detail: shown ? {x, y} : null});
  },

  /// Whether a scene has opened and every sound has come since.
  isles_sounds_shown: function isles_sounds_shown(loaded) {
    performance.mark("ninety-isles: sounds", {detail: {loaded: loaded !== 0}});
  },
});

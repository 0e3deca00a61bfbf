// The page's side of a link that the game opens (open_in_new_tab.cpp), for emscripten to link in
// as a library (--js-library): a new tab, which knows nothing of the game's.
//
// This emscripten's libraries take plain functions, not arrows, at their top level, each named
// for its call.

mergeInto(LibraryManager.library, {
  isles_open_in_new_tab: function isles_open_in_new_tab(address) {
    window.open(UTF8ToString(address), "_blank", "noopener");
  },
});

// The page's side of the player's storage (local_storage.cpp), for emscripten to link in as a
// library (--js-library): the keys of the page's storage (web/page/storage.js), each value passed
// whole. A string that comes back was allocated for the program, and is its to free.
//
// This emscripten's libraries take plain functions, not arrows, at their top level, each named
// for its call.

mergeInto(LibraryManager.library, {
  /// Finds the page's storage, or none if the browser refuses it: then each set says why.
  isles_find_storage: function isles_find_storage() {
    Module.islesStorage.findStorage();
  },

  /// A copy of `text` for the program, in UTF-8 and ending in a zero, which the program frees. A
  /// record is tens of kilobytes, which the browser's own encoder takes at once, where emscripten's
  /// helpers walk it a character at a time in script that a visit's first save finds still slow.
  $islesNewText__deps: ["malloc"],
  $islesNewText: function islesNewText(text) {
    const bytes = new TextEncoder().encode(text);
    const at = _malloc(bytes.length + 1);
    if (!at) throw new Error("there is no memory for a text of " + bytes.length + " bytes");
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    return at;
  },

  /// The `length` bytes of UTF-8 that the program wrote `at`, by the browser's own decoder.
  $islesTextAt: function islesTextAt(at, length) {
    return new TextDecoder().decode(HEAPU8.subarray(at, at + length));
  },

  isles_get_item__deps: ["$islesNewText"],
  isles_get_item: function isles_get_item(key) {
    const value = Module.islesStorage.getItem(UTF8ToString(key));
    return value === null ? 0 : islesNewText(value);
  },

  /// Null if the value was set, or else why it was not, after a "!" if for want of room.
  isles_set_item__deps: ["$islesTextAt"],
  isles_set_item: function isles_set_item(key, value, length) {
    const refused = Module.islesStorage.setItem(UTF8ToString(key), islesTextAt(value, length));
    return refused === null ? 0 : allocateUTF8(refused);
  },

  /// The keys that begin with the prefix, a line each: none of ours holds a line's end.
  isles_keys_from: function isles_keys_from(prefix) {
    const found = Module.islesStorage.keysFrom(UTF8ToString(prefix));
    return found === null ? 0 : allocateUTF8(found.join("\n"));
  },

  isles_remove_item: function isles_remove_item(key) {
    Module.islesStorage.removeItem(UTF8ToString(key));
  },
});

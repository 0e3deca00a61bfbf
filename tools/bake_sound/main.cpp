// bake-sound: makes one mp3 file from one recipe. See docs/sound.md.

#include <cstdlib>
#include <exception>
#include <iostream>

#include "bake_sound/mixdown.h"
#include "bake_sound/programs.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: bake-sound SOUND_FONT RECIPE OUTPUT.mp3\n";
    return EXIT_FAILURE;
  }
  const char* const soundFont = argv[1];
  const char* const recipe = argv[2];
  const char* const output = argv[3];
  try {
    isles::bake::writeMp3(isles::bake::mixDown(recipe, soundFont), output);
  } catch (const std::exception& error) {
    std::cerr << recipe << ": " << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

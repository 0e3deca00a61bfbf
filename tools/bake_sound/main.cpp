// bake-sound: makes one mp3 file from one recipe. See docs/sound.md.

#include <cstdlib>
#include <exception>
#include <iostream>

#include "mixdown.h"
#include "programs.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: bake-sound SOUND_FONT RECIPE OUTPUT.mp3\n";
    return EXIT_FAILURE;
  }
  const char* const sound_font = argv[1];
  const char* const recipe = argv[2];
  const char* const output = argv[3];
  try {
    bake_sound::write_mp3(bake_sound::mix_down(recipe, sound_font), output);
  } catch (const std::exception& error) {
    std::cerr << recipe << ": " << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

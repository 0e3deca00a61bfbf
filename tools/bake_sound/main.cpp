// bake-sound: makes one mp3 file from one recipe. See docs/sound.md.

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "bake_sound/mixdown.h"
#include "bake_sound/programs.h"

namespace {

constexpr const char* kUsage = R"(usage:
  bake-sound SOUND_FONT RECIPE OUTPUT.mp3 QUALITY   LAME's variable bitrate, 0 (best) to 9
  bake-sound SOUND_FONT RECIPE OUTPUT.wav           as it is before encoding
)";

}  // namespace

int main(int argc, char** argv) {
  const std::string output = argc > 3 ? argv[3] : "";
  // argc counts the program's own name, so the wav form has three arguments and the mp3 form four.
  // A quality given with a .wav output gets the usage text.
  const bool wave = argc == 4 && output.ends_with(".wav");
  const bool mp3 = argc == 5 && output.ends_with(".mp3");
  if (!wave && !mp3) {
    std::cerr << kUsage;
    return EXIT_FAILURE;
  }
  const char* const soundFont = argv[1];
  const char* const recipe = argv[2];
  try {
    // Parsed inside the try, so that text which is no number is reported like any other fault, and
    // before the mix, so that a bad quality fails at once.
    const int quality = mp3 ? std::stoi(argv[4]) : 0;
    if (quality < 0 || quality > 9) throw std::invalid_argument("the quality is 0 to 9");
    // The output is written only once the whole mix has succeeded.
    const isles::bake::Stereo sound = isles::bake::mixDown(recipe, soundFont);
    if (wave) {
      isles::bake::writeWave(sound, output);
    } else {
      isles::bake::writeMp3(sound, output, quality);
    }
  } catch (const std::exception& error) {
    std::cerr << recipe << ": " << error.what() << '\n';
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

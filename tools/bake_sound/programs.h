// The outside programs that the baker leans on, and the files through which it talks to them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "audio.h"

namespace bake_sound {

/// A temporary folder that goes, with all that is in it, when this object does.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path file(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// Runs a program, with no shell between, and gives what it printed. Throws when it fails.
std::string run(std::vector<std::string> command);

std::string read_file(const std::filesystem::path& file);

/// The echo alone that `sound` raises in a room of `size` 0 to 100, by SoX.
Stereo reverberation(Stereo sound, double size);

/// Writes `sound` with LAME, whose header lets a decoder give back exactly as many samples.
void write_mp3(const Stereo& sound, const std::filesystem::path& file);

}  // namespace bake_sound

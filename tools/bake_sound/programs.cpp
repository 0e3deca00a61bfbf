#include "bake_sound/programs.h"

#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bake_common/files.h"

namespace isles::bake {
namespace {

namespace fs = std::filesystem;

/// SoX takes a file named *.f32 to be bare interleaved floats.
void writeFloats(const Stereo& sound, const fs::path& file) {
  Signal frames;
  for (std::size_t i = 0; i < sound.size(); ++i) {
    frames.push_back(sound.left[i]);
    frames.push_back(sound.right[i]);
  }
  writeFile(file, {reinterpret_cast<const char*>(frames.data()), frames.size() * sizeof(float)});
}

Stereo readFloats(const fs::path& file) {
  const std::string bytes = readFile(file);
  Stereo sound;
  sound.resize(bytes.size() / (2 * sizeof(float)));
  for (std::size_t i = 0; i < sound.size(); ++i) {
    std::memcpy(&sound.left[i], &bytes[2 * i * sizeof(float)], sizeof(float));
    std::memcpy(&sound.right[i], &bytes[(2 * i + 1) * sizeof(float)], sizeof(float));
  }
  return sound;
}

/// Has SoX read `sound`; `arguments` name its output and effects. Gives what it printed.
std::string sox(const Stereo& sound, const std::vector<std::string>& arguments) {
  const ScratchFolder scratch;
  const fs::path input = scratch.file("input.f32");
  writeFloats(sound, input);
  std::vector<std::string> command{"sox", "--no-dither", "-r", std::to_string(kRate), "-c2", input};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runProgram(command);
}

/// The loudness of `sound` after SoX's `effects`, in decibels of full scale.
double rmsLevel(const Stereo& sound, std::vector<std::string> effects) {
  effects.insert(effects.begin(), "-n");
  effects.emplace_back("stats");
  const std::string said = sox(sound, effects);
  const std::string label = "RMS lev dB";
  const auto at = said.find(label);
  if (at == std::string::npos) throw std::runtime_error("sox measured no level:\n" + said);
  std::istringstream words(said.substr(at + label.size()));
  std::string word;
  words >> word;
  return word == "-inf" ? -std::numeric_limits<double>::infinity() : std::stod(word);
}

}  // namespace

std::string runProgram(std::vector<std::string> command) {
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);

  const ScratchFolder scratch;
  const fs::path log = scratch.file("log");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    throw std::runtime_error("cannot run " + command[0] + ": " + std::strerror(error));
  }

  int status = 0;
  if (waitpid(child, &status, 0) != child || status != 0) {
    throw std::runtime_error(command[0] + " failed:\n" + readFile(log));
  }
  return readFile(log);
}

Stereo reverberation(Stereo sound, double size) {
  sound.scale(0.1 / peak(sound));  // SoX clips at full scale, and echoes pile up.
  sound.resize(sound.size() + toSamples(4));
  const ScratchFolder scratch;
  const fs::path output = scratch.file("echo.f32");
  const std::string percent = std::to_string(size);
  // Reverberance, treble damping, room scale, stereo depth, delay in milliseconds.
  sox(sound,
      {output, "highpass", "160", "reverb", "--wet-only", percent, "55", percent, "100", "14"});
  return readFloats(output);
}

void writeWave(const Stereo& sound, const fs::path& file) {
  sox(sound, {"-b24", "-esigned", "-twavpcm", file});
}

double levelAbove(const Stereo& sound, double hertz) {
  return rmsLevel(sound, {"sinc", std::to_string(hertz)}) - rmsLevel(sound, {});
}

void writeMp3(const Stereo& sound, const fs::path& file, int quality) {
  // Below -V2 LAME cuts what lies above about 16 kHz. A sound whose air there is less than 30 dB
  // under the whole, such as a frost effect's glitter, would be heard to lose it.
  constexpr double kCut = 16000;
  constexpr double kHeard = -30;
  constexpr int kAiry = 2;
  if (quality > kAiry && levelAbove(sound, kCut) > kHeard) quality = kAiry;
  const ScratchFolder scratch;
  const fs::path wave = scratch.file("sound.wav");
  const fs::path encoded = scratch.file("sound.mp3");
  writeWave(sound, wave);
  // One channel costs fewer bits than two alike; decoders give it back on both sides.
  const char* const mode = sound.left == sound.right ? "m" : "j";
  runProgram({"lame", "--quiet", "--noreplaygain", "-V" + std::to_string(quality), "-m", mode, wave,
              encoded});
  writeFile(file, readFile(encoded));
}

}  // namespace isles::bake

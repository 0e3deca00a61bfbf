#pragma once

// The outside programs that the baker leans on.

#include <filesystem>
#include <string>
#include <vector>

#include "bake_sound/audio.h"

namespace isles::bake {

/// Runs a program, with no shell between, and gives what it printed. Throws when it fails.
std::string runProgram(std::vector<std::string> command);

/// The echo alone that `sound` raises in a room of `size` 0 to 100, by SoX.
Stereo reverberation(Stereo sound, double size);

/// Writes `sound` as it is before encoding, in 24 bits: to listen to and to compare with.
void writeWave(const Stereo& sound, const std::filesystem::path& file);

/// How loud what `sound` holds above `hertz` is against the whole, in decibels: 0 or less.
double levelAbove(const Stereo& sound, double hertz);

/// Writes `sound` with LAME at the variable bitrate `quality`, from 0 (best) to 9, whose header
/// lets a decoder give back exactly as many samples. A sound whose sides are alike has one channel;
/// one with much above 16 kHz is written at 2 at the least, which keeps it.
void writeMp3(const Stereo& sound, const std::filesystem::path& file, int quality);

}  // namespace isles::bake

#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "bake_art/bitmap.h"
#include "bake_art/commands.h"
#include "bake_art/parallel.h"
#include "bake_common/files.h"

namespace isles::bake {
namespace {

namespace fs = std::filesystem;

struct Tier {
  const char* folder;
  int scale;
};
constexpr std::array kTiers{Tier{"hd", 2}, Tier{"sd", 1}};

/// Raise this when the same drawings would bake differently.
constexpr int kBakerVersion = 1;

struct Job {
  fs::path stem;
  int scale = 1;
  std::vector<const Drawing*> drawings;

  fs::path png() const { return stem.string() + ".png"; }
  fs::path xml() const { return stem.string() + ".xml"; }
};

std::string fingerprint(const Job& job) {
  std::string all = std::to_string(kBakerVersion);
  for (const Drawing* drawing : job.drawings) all += drawing->name + drawing->svg;
  return std::to_string(std::hash<std::string>{}(all));
}

bool upToDate(const Job& job) {
  pugi::xml_document descriptor;
  return fs::exists(job.png()) && descriptor.load_file(job.xml().c_str()) &&
         descriptor.document_element().attribute("source").value() == fingerprint(job);
}

void bake(const Job& job) {
  std::vector<Bitmap> bitmaps;
  bitmaps.reserve(job.drawings.size());
  for (const Drawing* drawing : job.drawings) {
    bitmaps.push_back(render(*drawing, job.scale));
  }
  Packed packed;
  try {
    packed = pack(bitmaps);
  } catch (const std::exception& error) {
    throw std::runtime_error(job.png().string() + ": " + error.what());
  }
  fs::remove(job.xml());  // Written last, so an interrupted bake is never taken as up to date.
  writePng(packed.texture, job.png());

  pugi::xml_document descriptor;
  pugi::xml_node atlas = descriptor.append_child("atlas");
  atlas.append_attribute("width") = packed.texture.width;
  atlas.append_attribute("height") = packed.texture.height;
  atlas.append_attribute("source") = fingerprint(job).c_str();
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    pugi::xml_node picture = atlas.append_child("picture");
    picture.append_attribute("name") = job.drawings[i]->name.c_str();
    picture.append_attribute("x") = packed.places[i].x;
    picture.append_attribute("y") = packed.places[i].y;
    picture.append_attribute("width") = bitmaps[i].width;
    picture.append_attribute("height") = bitmaps[i].height;
  }
  std::ostringstream text;
  descriptor.save(text);
  writeFile(job.xml(), text.str());
}

}  // namespace

void bakeAtlases(const std::vector<Drawing>& drawings, const fs::path& appDir) {
  std::map<std::string, std::vector<const Drawing*>> atlases;
  for (const Drawing& drawing : drawings) atlases[drawing.atlas].push_back(&drawing);

  std::vector<Job> jobs;
  for (const Tier& tier : kTiers) {
    const fs::path folder = appDir / "head" / tier.folder;
    fs::create_directories(folder);
    for (const auto& file : fs::directory_iterator(folder)) {
      if (!atlases.contains(file.path().stem())) fs::remove(file);
    }
    for (const auto& [name, members] : atlases) {
      jobs.push_back({folder / name, tier.scale, members});
    }
  }
  parallelFor(jobs.size(), [&](std::size_t i) {
    if (!upToDate(jobs[i])) bake(jobs[i]);
  });
}

}  // namespace isles::bake

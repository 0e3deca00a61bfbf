/*
 * Bakes drawings into one PNG texture and one XML descriptor for each atlas, once per tier.
 * bakeAtlases groups the drawings by atlas, clears out files of atlases that no longer exist and
 * runs the jobs in parallel. A job is skipped when the fingerprint in its descriptor still matches
 * its drawings. Otherwise the drawings are rendered, trimmed and packed, and the descriptor
 * records where each picture went.
 */
#include <algorithm>
#include <array>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "bake_art/bitmap.h"
#include "bake_art/commands.h"
#include "bake_art/parallel.h"
#include "bake_common/files.h"

namespace isles::bake {
namespace {

namespace fs = std::filesystem;

// A change of scale doesn't alter the fingerprint, so it calls for a new kBakerVersion.
struct Tier {
  const char* folder;
  int scale;
};
constexpr std::array kTiers{Tier{"hd", 2}, Tier{"sd", 1}};

/// Raise this when the same drawings would bake differently.
constexpr int kBakerVersion = 2;

// The drawings belong to the caller of bakeAtlases and must stay where they are until all jobs are
// done.
struct Job {
  fs::path stem;
  int scale = 1;
  std::vector<const Drawing*> drawings;

  fs::path png() const { return stem.string() + ".png"; }
  fs::path xml() const { return stem.string() + ".xml"; }
};

std::string fingerprint(const Job& job) {
  std::string all = std::to_string(kBakerVersion);
  for (const Drawing* drawing : job.drawings) {
    all += drawing->name + drawing->svg;
    if (drawing->density != 1) all += '@' + std::to_string(drawing->density);
  }
  // The hash may differ between standard libraries. That costs no more than a fresh bake.
  return std::to_string(std::hash<std::string>{}(all));
}

bool upToDate(const Job& job) {
  pugi::xml_document descriptor;
  // A descriptor that is missing, broken or without a source also counts as out of date.
  return fs::exists(job.png()) && descriptor.load_file(job.xml().c_str()) &&
         descriptor.document_element().attribute("source").value() == fingerprint(job);
}

/// Trims the bitmap, and notes what the game must know of it but for its place on the texture.
void describe(pugi::xml_node picture, Bitmap& bitmap) {
  // The full size has to be noted before trim shrinks the bitmap. The later width and height are
  // those of the trimmed picture.
  picture.append_attribute("fullWidth") = bitmap.width;
  picture.append_attribute("fullHeight") = bitmap.height;
  const Place corner = trim(bitmap);
  picture.append_attribute("left") = corner.x;
  picture.append_attribute("top") = corner.y;
  picture.append_attribute("width") = bitmap.width;
  picture.append_attribute("height") = bitmap.height;
  if (isOpaque(bitmap)) picture.append_attribute("opaque") = true;
}

void bake(const Job& job) {
  pugi::xml_document descriptor;
  pugi::xml_node atlas = descriptor.append_child("atlas");
  std::vector<Bitmap> bitmaps;
  bitmaps.reserve(job.drawings.size());
  for (const Drawing* drawing : job.drawings) {
    pugi::xml_node picture = atlas.append_child("picture");
    picture.append_attribute("name") = drawing->name.c_str();
    if (drawing->density != 1) picture.append_attribute("density") = drawing->density;
    // The density multiplies the tier's scale: a drawing of density 2 is rendered at 4 for hd and
    // at 2 for sd. The bitmaps stay in the order of the drawings.
    describe(picture, bitmaps.emplace_back(render(*drawing, job.scale * drawing->density)));
  }
  Packed packed;
  try {
    packed = pack(bitmaps);
  } catch (const std::exception& error) {
    // The packer doesn't know which atlas it works on, so the path is added here.
    throw std::runtime_error(job.png().string() + ": " + error.what());
  }
  fs::remove(job.xml());  // Written last, so an interrupted bake is never taken as up to date.
  writePng(packed.texture, job.png());

  atlas.append_attribute("width") = packed.texture.width;
  atlas.append_attribute("height") = packed.texture.height;
  atlas.append_attribute("source") = fingerprint(job).c_str();
  // Places and picture nodes both follow the order of the drawings, so they can be walked side by
  // side. The nodes must not be reordered before this.
  for (auto place = packed.places.begin(); pugi::xml_node picture : atlas.children()) {
    picture.append_attribute("x") = place->x;
    picture.append_attribute("y") = place->y;
    ++place;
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
      // Comparing without the extension removes both the texture and the descriptor of a dropped
      // atlas.
      if (!atlases.contains(file.path().stem())) fs::remove(file);
    }
    for (const auto& [name, members] : atlases) {
      jobs.push_back({folder / name, tier.scale, members});
    }
  }
  // Each job writes only its own two files and just reads the drawings, so the jobs need no lock.
  parallelFor(jobs.size(), [&](std::size_t i) {
    if (!upToDate(jobs[i])) bake(jobs[i]);
  });
}

}  // namespace isles::bake

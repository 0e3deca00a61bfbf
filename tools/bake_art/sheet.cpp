/*
 * Turns sheets into lists of drawings. For each frame of a declared picture, its view box is
 * worked out, the element is flattened to SVG text, and name, atlas and density are filled in. The
 * drawings hold plain text, so they outlive the library they came from. Helpers throw bare
 * messages, to which the read functions add the sheet and, where known, the picture.
 */
#include "bake_art/sheet.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "bake_art/flatten.h"
#include "bake_art/parallel.h"

namespace isles::bake {
namespace {

namespace fs = std::filesystem;

// A data-rect is used as it stands. A data-size is centred on the origin: "64 32" becomes
// "-32.000000 -16.000000 64 32".
std::string viewBoxOf(pugi::xml_node picture) {
  if (const auto rect = picture.attribute("data-rect")) return rect.value();
  const std::string size = picture.attribute("data-size").value();
  double width = 0;
  double height = 0;
  std::istringstream(size) >> width >> height;
  return std::to_string(-width / 2) + ' ' + std::to_string(-height / 2) + ' ' + size;
}

std::string atlasOf(pugi::xml_node picture) {
  // The nearest data-atlas counts, so a picture can override its group and a group its sheet.
  for (auto node = picture; node; node = node.parent()) {
    if (const auto atlas = node.attribute("data-atlas")) {
      return std::string("atlas_") + atlas.value();
    }
  }
  throw std::runtime_error("no data-atlas applies");
}

Drawing draw(const Library& library, pugi::xml_node element, const std::string& viewBox,
             Frame frame) {
  Drawing drawing;
  double corner = 0;
  std::istringstream numbers(viewBox);
  // The corner is only skipped over. Width and height are read as integers, so "10.5 20" fails at
  // the ".5", and a fraction in the height is left over as `rest`.
  numbers >> corner >> corner >> drawing.width >> drawing.height;
  if (std::string rest; !numbers || numbers >> rest || drawing.width < 1 || drawing.height < 1) {
    throw std::runtime_error("its width and height must be whole pixels");
  }
  drawing.svg = flatten(library, element, viewBox, frame);
  return drawing;
}

/// The picture's density: of its width and height in whole pixels, at most 1.
double densityOf(pugi::xml_node picture, const Drawing& drawing) {
  const auto given = picture.attribute("data-density");
  if (!given) return 1;
  // Text that isn't a number becomes 0 and is rejected below.
  const double density = given.as_double(0);
  const auto whole = [&](int side) {
    const double pixels = side * density;
    // Allows for binary rounding of decimal densities. A side of 64 at 0.5 gives 32 and passes; 65
    // gives 32.5 and doesn't.
    return std::abs(pixels - std::round(pixels)) < 1e-9;
  };
  if (!(density > 0 && density <= 1) || !whole(drawing.width) || !whole(drawing.height)) {
    throw std::runtime_error("its density must be at most 1 and leave it whole pixels");
  }
  return density;
}

void addPicture(const Library& library, pugi::xml_node picture, std::vector<Drawing>& drawings) {
  const std::string id = picture.attribute("id").value();
  if (id.empty()) throw std::runtime_error("a picture needs an id");
  const auto frames = picture.attribute("data-frames");
  const int count = frames.as_int(1);
  for (int index = 0; index < count; ++index) {
    Drawing drawing = draw(library, picture, viewBoxOf(picture), {index, count});
    // Adding 10001 and dropping the first digit pads to four: twelve frames of "walk" are walk0001
    // to walk0012, so sorting by name keeps them in order up to 9999. Even a single frame is
    // numbered if data-frames is present.
    drawing.name = frames ? id + std::to_string(10001 + index).substr(1) : id;
    drawing.atlas = atlasOf(picture);
    drawing.density = densityOf(picture, drawing);
    drawings.push_back(std::move(drawing));
  }
}

}  // namespace

std::vector<Drawing> readSheet(const fs::path& artDir, const fs::path& sheet) {
  std::vector<Drawing> drawings;
  std::string place = sheet.string();
  try {
    const Library library(artDir, sheet);
    // Searches only the sheet's own document, so pictures of included sheets aren't drawn again
    // here.
    for (const auto& match : library.root().select_nodes("//*[@data-size or @data-rect]")) {
      // Updated before the work starts, so that an error names the picture at fault.
      place = sheet.string() + ": " + match.node().attribute("id").value();
      addPicture(library, match.node(), drawings);
    }
  } catch (const std::exception& error) {
    throw std::runtime_error(place + ": " + error.what());
  }
  for (Drawing& drawing : drawings) drawing.sheet = sheet;
  return drawings;
}

std::vector<Drawing> readAllSheets(const fs::path& artDir) {
  std::vector<fs::path> sheets;
  for (const auto& entry : fs::recursive_directory_iterator(artDir)) {
    if (entry.path().extension() == ".svg") sheets.push_back(entry.path());
  }
  std::vector<std::vector<Drawing>> bySheet(sheets.size());
  // Each job writes only its own, already allocated slot, so no lock is needed.
  parallelFor(sheets.size(), [&](std::size_t i) { bySheet[i] = readSheet(artDir, sheets[i]); });

  std::vector<Drawing> all;
  for (auto& drawings : bySheet) std::ranges::move(drawings, std::back_inserter(all));
  // Directory order is unspecified, so sorting makes the result repeatable. It also puts equal
  // names side by side for the check below.
  std::ranges::sort(all, {}, &Drawing::name);
  if (const auto twin = std::ranges::adjacent_find(all, {}, &Drawing::name); twin != all.end()) {
    throw std::runtime_error(twin->sheet.string() + ": " + twin->name + " is also drawn in " +
                             std::next(twin)->sheet.string());
  }
  return all;
}

Drawing readView(const fs::path& artDir, const fs::path& sheet) {
  try {
    const Library library(artDir, sheet);
    // The name and atlas stay empty, as a view belongs to no atlas.
    Drawing view = draw(library, library.root(), library.root().attribute("viewBox").value(), {});
    view.sheet = sheet;
    return view;
  } catch (const std::exception& error) {
    throw std::runtime_error(sheet.string() + ": " + error.what());
  }
}

}  // namespace isles::bake

#include "engine/atlas.h"

#include <algorithm>

#include "engine/descriptor.h"

namespace isles::engine {

Atlas::Atlas(const ApplicationFolder& files, Graphics& graphics, const std::string& path,
             double scale) {
  const Descriptor descriptor(files, path + ".xml");
  texture_ = graphics.load(path + ".png", descriptor.textureSize());
  for (const auto element : descriptor.root().children("picture")) {
    const Rect rect = descriptor.rect(element);
    const auto units = [&](const char* attribute, double untrimmed) {
      return (element.attribute(attribute) ? descriptor.number(element, attribute) : untrimmed) /
             scale;
    };
    pictures_.push_back(
        {.name = element.attribute("name").value(),
         .texture = texture_.get(),
         .area = descriptor.area(rect),
         .width = units("fullWidth", rect.width),
         .height = units("fullHeight", rect.height),
         .ink = {units("left", 0), units("top", 0), rect.width / scale, rect.height / scale},
         .opaque = element.attribute("opaque").as_bool()});
    if (pictures_.back().name.empty()) descriptor.fail("a <picture> has no name");
  }
  if (pictures_.empty()) descriptor.fail("there are no pictures");
  std::ranges::sort(pictures_, {}, &Picture::name);
}

std::span<const Picture> Atlas::withPrefix(std::string_view prefix) const {
  const auto start = [&](const Picture& p) {
    return std::string_view(p.name).substr(0, prefix.size());
  };
  const auto first = std::ranges::lower_bound(pictures_, prefix, {}, start);
  const auto last = std::ranges::upper_bound(first, pictures_.end(), prefix, {}, start);
  // By offsets: some standard libraries make a span of pointers only, not of iterators.
  return std::span(pictures_).subspan(first - pictures_.begin(), last - first);
}

const Picture* Atlas::find(std::string_view name) const {
  const auto found = std::ranges::lower_bound(pictures_, name, std::less{}, &Picture::name);
  return found != pictures_.end() && found->name == name ? &*found : nullptr;
}

}  // namespace isles::engine

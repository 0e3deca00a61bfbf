#include "engine/atlas.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/descriptor.h"

namespace isles::engine {

Atlas::Atlas(ApplicationFolder& files, Graphics& graphics, std::string path, double scale,
             Need need)
    : graphics_(graphics),
      path_(std::move(path)),
      scale_(scale),
      descriptor_(files.fetch(path_ + ".xml", need)),
      // Both are asked for at once: one round trip, not two.
      expected_(graphics.expect(path_ + ".png", need)),
      waited_(need == Need::waited),
      self_(std::make_shared<Atlas*>(this)) {
  describeOnArrival();
}

std::shared_ptr<const Atlas> Atlas::readNow(const ApplicationFolder& files, Graphics& graphics,
                                            const std::string& path, double scale) {
  std::shared_ptr<Atlas> atlas(new Atlas(graphics, path, scale));
  atlas->describe(Descriptor(files, path + ".xml"));
  return atlas;
}

void Atlas::raise(ApplicationFolder& files) {
  // Asked for again, as a scene waits for them: each comes once all the same.
  if (descriptor_) {
    descriptor_ = files.fetch(path_ + ".xml", Need::waited);
    describeOnArrival();
  }
  if (expected_) expected_ = graphics_.expect(path_ + ".png", Need::waited);
  waited_ = true;
  if (texture_) texture_->waitedFor();
}

void Atlas::describeOnArrival() {
  descriptor_->then([self = std::weak_ptr<Atlas*>(self_)] {
    const auto alive = self.lock();
    if (!alive) return;
    Atlas& atlas = **alive;
    try {
      if (!atlas.descriptor_ || !atlas.descriptor_->ready()) return;
      atlas.describe(Descriptor(atlas.path_ + ".xml", atlas.descriptor_->contents()));
      atlas.descriptor_.reset();
    } catch (const std::exception&) {
      // Said by the next `ready`, which reads it again, in the frame: nothing may be thrown into
      // the device's hands.
    }
  });
}

bool Atlas::ready() {
  if (descriptor_) {
    if (!descriptor_->ready()) return false;
    describe(Descriptor(path_ + ".xml", descriptor_->contents()));
    descriptor_.reset();
  }
  return texture_->ready();
}

void Atlas::describe(const Descriptor& descriptor) {
  std::vector<Picture> pictures;
  texture_ = graphics_.load(path_ + ".png", descriptor.textureSize(),
                            waited_ ? Need::waited : Need::ahead);
  if (waited_) texture_->waitedFor();
  expected_.reset();
  for (const auto element : descriptor.root().children("picture")) {
    const Rect rect = descriptor.rect(element);
    // A smooth picture may come with fewer pixels than the rest of its atlas, and is drawn at
    // its size all the same, scaled up.
    const double density = element.attribute("density") ? descriptor.number(element, "density") : 1;
    if (!(density > 0 && density <= 1)) descriptor.fail("a <picture>'s density is not in (0, 1]");
    const double scale = scale_ * density;
    const auto units = [&](const char* attribute, double untrimmed) {
      return (element.attribute(attribute) ? descriptor.number(element, attribute) : untrimmed) /
             scale;
    };
    pictures.push_back(
        {.name = element.attribute("name").value(),
         .texture = texture_.get(),
         .area = descriptor.area(rect),
         .width = units("fullWidth", rect.width),
         .height = units("fullHeight", rect.height),
         .ink = {units("left", 0), units("top", 0), rect.width / scale, rect.height / scale},
         .opaque = element.attribute("opaque").as_bool()});
    if (pictures.back().name.empty()) descriptor.fail("a <picture> has no name");
  }
  if (pictures.empty()) descriptor.fail("there are no pictures");
  std::ranges::sort(pictures, {}, &Picture::name);
  pictures_ = std::move(pictures);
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

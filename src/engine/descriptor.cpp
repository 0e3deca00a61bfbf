#include "engine/descriptor.h"

#include <charconv>
#include <cmath>

#include "engine/decimal.h"
#include "engine/numbers.h"
#include "engine/printable.h"

namespace isles::engine {

Descriptor::Descriptor(const ApplicationFolder& files, const std::string& path)
    : Descriptor(path, files.read(path)) {}

Descriptor::Descriptor(std::string path, const std::string& text) : path_(std::move(path)) {
  if (const auto result = document_.load_buffer(text.data(), text.size()); !result) {
    fail(result.description());
  }
  textureSize_ = {whole(number(root(), "width")), whole(number(root(), "height"))};
  if (textureSize_.width < 1 || textureSize_.height < 1) fail("the texture has no size");
}

double Descriptor::number(pugi::xml_node element, const char* attribute) const {
  const std::string_view text = element.attribute(attribute).value();
  double value = 0;
  const auto [end, error] = readDecimal(text.begin(), text.end(), value);
  if (error != std::errc{} || end != text.end() || !std::isfinite(value)) {
    fail("the element " + printable(element.name()) + " has no number for " + attribute);
  }
  return value;
}

Rect Descriptor::rect(pugi::xml_node element) const {
  const Rect rect{number(element, "x"), number(element, "y"), number(element, "width"),
                  number(element, "height")};
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
      rect.right() > textureSize_.width || rect.bottom() > textureSize_.height) {
    fail("an element " + printable(element.name()) + " lies outside the texture");
  }
  return rect;
}

TextureArea Descriptor::area(const Rect& rect) const {
  const auto share = [](double at, int side) { return static_cast<float>(at / side); };
  return {share(rect.x, textureSize_.width), share(rect.y, textureSize_.height),
          share(rect.right(), textureSize_.width), share(rect.bottom(), textureSize_.height)};
}

void Descriptor::fail(const std::string& why) const {
  throw AssetError(path_ + ": " + why);
}

}  // namespace isles::engine

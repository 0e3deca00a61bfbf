#pragma once

#include <string>

#include <pugixml.hpp>

#include "engine/device.h"
#include "engine/draw_list.h"

namespace isles::engine {

/// The xml file that describes a texture: what atlases and fonts have in common. Everything that
/// is wrong with it is an AssetError that names the file.
class Descriptor {
 public:
  Descriptor(const ApplicationFolder& files, const std::string& path);
  /// Of the file `path` that holds `text`.
  Descriptor(std::string path, const std::string& text);

  pugi::xml_node root() const { return document_.document_element(); }
  Size textureSize() const { return textureSize_; }
  double number(pugi::xml_node element, const char* attribute) const;
  /// The element's x, y, width and height, which must lie on the texture.
  Rect rect(pugi::xml_node element) const;
  TextureArea area(const Rect& rect) const;
  [[noreturn]] void fail(const std::string& why) const;

 private:
  std::string path_;
  pugi::xml_document document_;
  Size textureSize_;
};

}  // namespace isles::engine

#pragma once

#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <string>

#include <pugixml.hpp>

namespace isles::bake {

/// A sheet together with all that it includes: the elements and styles that it can refer to.
class Library {
 public:
  Library(std::filesystem::path artDir, const std::filesystem::path& sheet);

  pugi::xml_node root() const { return documents_.front().document_element(); }
  const std::string& styles() const { return styles_; }
  /// Throws if no element has this id.
  pugi::xml_node find(const std::string& id) const;

 private:
  void load(const std::filesystem::path& file);

  std::filesystem::path artDir_;
  std::set<std::filesystem::path> loaded_;
  std::list<pugi::xml_document> documents_;
  std::map<std::string, pugi::xml_node> elements_;
  std::string styles_;
};

}  // namespace isles::bake

/*
 * Loads a sheet and, recursively, its includes, and merges their styles and ids into one lookup.
 * Later entries override earlier ones, so the order is palette, includes, then the sheet itself.
 */
#include "bake_art/library.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "bake_common/files.h"

namespace isles::bake {

Library::Library(std::filesystem::path artDir, const std::filesystem::path& sheet)
    : artDir_(std::move(artDir)), styles_(readFile(artDir_ / "shared/palette.css")) {
  load(sheet);
}

// The node is a handle into a document of this library, and must not be used after the library is
// gone.
pugi::xml_node Library::find(const std::string& id) const {
  const auto found = elements_.find(id);
  if (found == elements_.end()) throw std::runtime_error("nothing has the id \"" + id + "\"");
  return found->second;
}

void Library::load(const std::filesystem::path& file) {
  // Marked as loaded before it is read, so files that include each other don't recurse forever and
  // a shared one is loaded once.
  if (!loaded_.insert(std::filesystem::weakly_canonical(file)).second) return;
  const std::string text = readFile(file);
  // Added before the includes, which keeps the sheet itself at the front for root(). References
  // into a list survive its growth.
  pugi::xml_document& document = documents_.emplace_back();
  if (const auto result = document.load_buffer(text.data(), text.size()); !result) {
    const auto end = text.begin() + std::min(result.offset, std::ssize(text));
    throw std::runtime_error(file.filename().string() + ", line " +
                             std::to_string(1 + std::count(text.begin(), end, '\n')) + ": " +
                             result.description());
  }

  // Includes come first, so that this sheet's own ids and styles override theirs.
  std::istringstream includes(document.document_element().attribute("data-include").value());
  for (std::string include; includes >> include;) load(artDir_ / include);

  for (const auto& style : document.select_nodes("//style")) styles_ += style.node().text().get();
  // Per file: a repeated id is an error within one sheet, but overrides across sheets.
  std::set<std::string> ids;
  for (const auto& match : document.select_nodes("//*[@id]")) {
    const std::string id = match.node().attribute("id").value();
    if (!ids.insert(id).second) throw std::runtime_error("the id \"" + id + "\" is used twice");
    elements_[id] = match.node();
  }
}

}  // namespace isles::bake

/*
 * The command line of the tool. Arguments are split into plain words and options, the first word
 * together with the number of words picks a command, and exceptions from any step end up in main()
 * as a message and exit code 1.
 */
#include <iostream>
#include <string>
#include <vector>

#include "bake_art/bitmap.h"
#include "bake_art/commands.h"

namespace {

using namespace isles::bake;
namespace fs = std::filesystem;

constexpr const char* kUsage = R"(usage:
  bake-art atlases ART_DIR APP_DIR
  bake-art font TYPEFACE OUT_STEM
  bake-art contact ART_DIR atlas_NAME|SHEET.svg OUT.png [--scale N] [--only PREFIX]
  bake-art view ART_DIR SHEET.svg OUT.png [--scale N]
)";

struct Arguments {
  std::vector<std::string> words;
  double scale = 2;
  std::string only;
};

// Options may stand anywhere. One without its value at the very end counts as a word, which upsets
// the operand count and so brings up the usage text.
Arguments parse(const std::vector<std::string>& all) {
  Arguments arguments;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == "--scale" && i + 1 < all.size()) {
      // Throws if the text doesn't start with a number.
      arguments.scale = std::stod(all[++i]);
    } else if (all[i] == "--only" && i + 1 < all.size()) {
      arguments.only = all[++i];
    } else {
      arguments.words.push_back(all[i]);
    }
  }
  return arguments;
}

// A path that exists as given wins over one inside the art folder.
fs::path findSheet(const fs::path& artDir, const fs::path& name) {
  return fs::exists(name) ? name : artDir / name;
}

std::vector<Drawing> select(const fs::path& artDir, const std::string& what,
                            const std::string& prefix) {
  const bool isSheet = what.ends_with(".svg");
  auto drawings = isSheet ? readSheet(artDir, findSheet(artDir, what)) : readAllSheets(artDir);
  std::erase_if(drawings, [&](const Drawing& drawing) {
    // A sheet's pictures are kept whatever their atlas. An atlas is compared by its full name,
    // "atlas_" included. An empty prefix matches every name.
    return !drawing.name.starts_with(prefix) || (!isSheet && drawing.atlas != what);
  });
  return drawings;
}

// Returns false if no command fits, and throws if a command fails.
bool run(const Arguments& arguments) {
  const auto& words = arguments.words;
  const auto is = [&](const char* command, std::size_t operands) {
    return words.size() == operands + 1 && words[0] == command;
  };
  if (is("atlases", 2)) {
    bakeAtlases(readAllSheets(words[1]), words[2]);
  } else if (is("font", 2)) {
    bakeFont(words[1], words[2]);
  } else if (is("contact", 3)) {
    drawContactSheet(select(words[1], words[2], arguments.only), arguments.scale, words[3]);
  } else if (is("view", 3)) {
    Bitmap view = render(readView(words[1], findSheet(words[1], words[2])), arguments.scale);
    writePng(view, words[3]);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (run(parse({argv + 1, argv + argc}))) return 0;
    std::cerr << kUsage;
  } catch (const std::exception& error) {
    std::cerr << "bake-art: " << error.what() << '\n';
  }
  return 1;
}

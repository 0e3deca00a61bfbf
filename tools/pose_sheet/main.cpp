// Draws figures from their real pictures and poses, or prints their pose tables.

#include <iostream>
#include <regex>

#include "host/desktop/snapshot.h"
#include "support/player.h"
#include "units/boss.h"
#include "units/viking.h"

namespace isles {
namespace {

using units::Ani;

constexpr const char* kUsage = R"(usage:
  pose-sheet FIGURE OUT.png [--scale N] [ANIMATION...]
      A row for each animation, with up to 12 of its steps. With one animation named, all steps.
      FIGURE is viking1..6, vikingGold1..6, boss1..6, skin1..52, or enemy1..10 for a pose set.
  pose-sheet --dump
      Every step of every table: figure anim part step angle tx ty
)";

constexpr int kColumns = 12;
constexpr double kLabelHeight = 12;

// Opens the numbered pose sets by name, without building a unit or a player.
void dump(units::PoseLibrary& poses) {
  for (const auto& [family, count] : {std::pair{"viking", 6}, {"enemy", 10}, {"boss", 6}}) {
    for (int number = 1; number <= count; ++number) {
      const std::string name = family + std::to_string(number);
      const units::Figure& figure = poses.figure(name);
      for (const Ani ani : figure.animations()) {
        const units::PoseTable& table = figure.table(ani);
        // Parts go outside steps, so the lines of one part follow its motion from first step to
        // last.
        for (std::size_t part = 0; part < figure.parts().size(); ++part) {
          for (int step = 0; step < table.steps(); ++step) {
            const units::Pose& pose = table.at(step)[part];
            std::cout << name << ' ' << nameOf(ani) << ' ' << figure.parts()[part] << ' ' << step
                      << ' ' << pose.angle << ' ' << pose.tx << ' ' << pose.ty << '\n';
          }
        }
      }
    }
  }
}

// Lays out posed figures in a grid of equal cells. The constructor settles which figure it is and
// measures the cell, draw adds rows to the page, and save sizes the picture from the rows counted
// so far, so draw must come before save.
class Sheet {
 public:
  explicit Sheet(const std::string& figure) {
    std::smatch match;
    // The whole name must match. "vikingGold3" still does, although "viking" is tried first,
    // because the digits then fail and the next alternative is taken.
    if (!std::regex_match(figure, match, std::regex("(viking|vikingGold|boss|skin|enemy)(\\d+)"))) {
      throw std::runtime_error("there is no figure " + figure);
    }
    family_ = match[1];
    number_ = std::stoi(match[2]);
    // Gold is a flag of the hero in the player's record, so addUnit can build both kinds of viking
    // alike. It is set before the first figure is made.
    if (family_ == "vikingGold") player_.record().hero[number_].gold = true;
    // An enemy is asked for by pose set but built by skin, so from here on the number means a skin
    // for both families.
    if (family_ == "enemy") number_ = firstSkinOf(number_);
    if (family_ == "boss") loadBossAtlases();

    // A throwaway figure, idle at step 0, which supplies the list of animations and the bounds.
    // Both are copied before the page is cleared, and the reference is not used afterwards.
    const units::UnitBase& model = addPosed(0);
    animations_ = model.figure().animations();
    // Room for a raised weapon or a hop. A figure that flies off overlaps its neighbours.
    const engine::Rect body = model.bounds();
    // A quarter of the width is added on each side, 0.4 of the height above and 0.1 below, then
    // the label. A body 40 by 100 at (-20, -100) gives a cell 60 by 162 at (-30, -140).
    cell_ = {body.x - 0.25 * body.width, body.y - 0.4 * body.height, 1.5 * body.width,
             1.5 * body.height + kLabelHeight};
    page_.clear();
  }

  void draw(const std::vector<std::string>& chosen) {
    for (const Ani ani : animations_) {
      if (!chosen.empty() && std::ranges::count(chosen, nameOf(ani)) == 0) continue;
      drawAnimation(ani, chosen.size() == 1);
    }
    // A name that matches nothing is an error only if no other name matched.
    if (rows_ == 0) throw std::runtime_error("the figure has no such animation");
  }

  void save(const std::string& png, double scale) {
    const engine::Size size{whole(kColumns * cell_.width), whole(rows_ * cell_.height)};
    engine::DrawList list;
    list.begin(size, scale);
    // The backdrop goes into the list first, so that the figures are painted over it.
    drawBackdrop(list);
    page_.draw(list, {}, 1);
    host::Snapshot(test::appDir()).save(list, png);
  }

 private:
  // The set must be one that some skin has, since only a match ends the search.
  static int firstSkinOf(int poseSet) {
    int skin = 1;
    while (units::got_type(skin) != poseSet) ++skin;
    return skin;
  }

  // Called before the first boss is built, so that these two atlases have been loaded by then.
  void loadBossAtlases() {
    engine::AssetManager& assets = player_.main().context()->assets;
    assets.enqueue("head/hd/atlas_bosses", 2);
    assets.enqueue("head/hd/atlas_cthulhu", 2);
    assets.loadQueue([](double) {});
    assets.update();
  }

  units::UnitBase& addUnit() {
    shell::App& app = player_.app();
    if (family_ == "boss") return page_.add<units::Boss>(app, poses_, number_);
    if (family_.starts_with("viking")) return page_.add<units::Viking>(app, poses_, number_);
    return page_.add<units::Enemy>(app, poses_, units::EnemyOrder{number_}, engine::Point{}, 1);
  }

  // The order matters: the animation is chosen, then the step, and do_animation comes last so that
  // it works from both. The unit stays on the page until it is removed or the page is cleared.
  units::UnitBase& addPosed(int step, Ani ani = Ani::idle) {
    units::UnitBase& unit = addUnit();
    unit.skin.moveTo({});
    if (ani == Ani::dead) unit.dead_f();
    unit.set_ani(ani);
    unit.step = step;
    unit.do_animation();
    return unit;
  }

  void drawAnimation(Ani ani, bool everyStep) {
    // Made only to ask how long the animation is, and removed so that it is not drawn.
    units::UnitBase& probe = addPosed(0, ani);
    const int last = probe.move_length();
    probe.remove();
    const int count = everyStep ? last + 1 : std::min(last + 1, kColumns);
    for (int i = 0; i < count; ++i) {
      // Spreads the columns evenly from the first step to the last. With last = 30 the twelve
      // columns show 0, 2, 5, 8, 10, 13, 16, 19, 21, 24, 27 and 30. When every step is drawn,
      // count - 1 equals last and the step is simply i. A single step avoids dividing by zero.
      const int step = count > 1 ? i * last / (count - 1) : 0;
      const int row = rows_ + i / kColumns;
      const engine::Point corner{i % kColumns * cell_.width, row * cell_.height};
      // The cell is measured from the figure's root, so taking its offset away puts the cell's top
      // left on the corner.
      addPosed(step, ani).moveTo({corner.x - cell_.x, corner.y - cell_.y});
      const engine::TextStyle style{cell_.width, kLabelHeight, 9};
      page_
          .add<engine::TextField>(player_.app().font1(), style,
                                  std::string(nameOf(ani)) + ' ' + std::to_string(step))
          .moveTo({corner.x + cell_.width / 2, corner.y + cell_.height - kLabelHeight / 2});
    }
    // Rounds up: 13 steps take two rows.
    rows_ += (count + kColumns - 1) / kColumns;
  }

  /// One white texel from the middle of a letter, stretched and tinted like grass.
  void drawBackdrop(engine::DrawList& list) {
    const engine::Font& font = player_.app().font1();
    const engine::TextureArea& letter = font.glyph(U'I').strikes.back().area;
    const float u = (letter.left + letter.right) / 2;
    const float v = (letter.top + letter.bottom) / 2;
    const engine::Rect page{0, 0, 1.0 * list.stage().width, 1.0 * list.stage().height};
    list.add(font.texture(), {u, v, u, v}, page, {}, 0xA9B878, 1);
  }

  // Declared first because the pose library is built from its files and the units from its app.
  // Members are destroyed in reverse, so the page goes before both.
  test::Player player_{{.record = test::afterTutorial()}};
  units::PoseLibrary poses_{player_.host.files};
  engine::Container page_;
  std::string family_;
  int number_ = 0;
  std::vector<Ani> animations_;
  engine::Rect cell_;  ///< Around a figure's root.
  int rows_ = 0;
};

bool run(std::vector<std::string> words) {
  if (words.size() == 1 && words[0] == "--dump") {
    const host::DiskApplicationFolder files(test::appDir());
    units::PoseLibrary poses(files);
    dump(poses);
    return true;
  }
  double scale = 2;
  // The flag counts only with a value after it. Both words are erased, so it may stand anywhere
  // without moving the figure, the output or the animations.
  if (const auto flag = std::ranges::find(words, "--scale"); words.end() - flag >= 2) {
    scale = std::stod(flag[1]);
    words.erase(flag, flag + 2);
  }
  if (words.size() < 2) return false;
  Sheet sheet(words[0]);
  sheet.draw({words.begin() + 2, words.end()});
  sheet.save(words[1], scale);
  return true;
}

}  // namespace
}  // namespace isles

// Wrong usage and errors both end with status 1.
int main(int argc, char** argv) {
  try {
    if (isles::run({argv + 1, argv + argc})) return 0;
    std::cerr << isles::kUsage;
  } catch (const std::exception& error) {
    std::cerr << "pose-sheet: " << error.what() << '\n';
  }
  return 1;
}

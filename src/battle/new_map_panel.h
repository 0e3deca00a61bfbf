#pragma once

#include "battle/data_game.h"

namespace isles::battle {

/// Shows the piece of the world map that a capture has won, once its picture is loaded.
class NewMapPanel {
 public:
  explicit NewMapPanel(DataGame& game);

  void open();
  bool loading() const { return waiting_.attached(); }
  void close();

 private:
  void waitMap_f();

  DataGame& game_;
  engine::Container* panel_ = nullptr;
  engine::FrameHandler waiting_;
};

}  // namespace isles::battle

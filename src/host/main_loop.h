#pragma once

#include <string>

#include "engine/draw_list.h"
#include "host/advert_stand_ins.h"
#include "host/fixed_step.h"
#include "host/letterbox.h"
#include "host/pointer.h"
#include "host/renderer.h"
#include "host/window.h"

namespace isles::host {

/// One run of an application: events, frames and drawing in turn, and sleep in between.
class MainLoop {
 public:
  MainLoop(engine::Application& application, const Window& window, Renderer& renderer,
           AdvertStandIns& adverts, engine::Size screen)
      : application_(application),
        window_(window),
        renderer_(renderer),
        adverts_(adverts),
        screen_(screen) {}

  void run();
  /// Tells the application its screen, before the first turn.
  void begin() { application_.resized(); }
  /// Waits until a frame is due, then passes.
  void turn();
  /// Takes the events, runs the frames that are due and draws: a turn for a caller whose own
  /// clock brings it when a frame is due.
  void pass();
  /// For a host that hears at once that its window is hidden or shown, as a browser hears of its
  /// tab, rather than by an event that waits in the queue for the next turn.
  void setHidden(bool hidden);
  /// For a host whose screen may be taken away for good, as a browser takes a page's WebGL: the
  /// application is in the background from now on, and nothing is drawn. Gives why saving failed,
  /// if it did.
  std::string loseScreen();
  /// Saves as at the end of the run, for a host that ends it without a word, as a page that
  /// reloads itself. Gives why saving failed, if it did.
  std::string save();

  /// Where the stage lies in the window now.
  Letterbox letterbox() const {
    return {window_.sizeInPixels(), screen_, application_.stageSize()};
  }
  /// Whether the last frame that was drawn showed any picture.
  bool showedPictures() const { return !list_.batches().empty(); }
  /// How many frames were presented: a frame whose picture is the one that the window shows is
  /// not, unless the window may have lost it.
  int presented() const { return presented_; }
  /// How many frames of logic were run.
  int stepped() const { return stepped_; }

 private:
  void handle(const SDL_Event& event);
  void handleWindow(const SDL_WindowEvent& event);
  void touch(const SDL_Event& event);
  void followForeground();
  void step();
  void draw();

  bool inForeground() const { return focused_ && !minimised_ && !hidden_ && !screenLost_; }

  engine::Application& application_;
  const Window& window_;
  Renderer& renderer_;
  AdvertStandIns& adverts_;
  engine::Size screen_;
  FixedStep pace_{std::chrono::steady_clock::now()};
  Pointer pointer_;
  engine::DrawList list_;

  bool quitting_ = false;
  bool focused_ = true;  ///< Until it is lost: with no window manager it is never given.
  bool minimised_ = false;
  bool hidden_ = false;
  bool screenLost_ = false;
  bool active_ = true;   ///< What the application was last told.
  bool damaged_ = true;  ///< The window needs drawing even if the game stands still.
  int presented_ = 0;
  int stepped_ = 0;
};

}  // namespace isles::host

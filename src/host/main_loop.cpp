/*
 * Drives an application from SDL's events and a fixed-step clock. Each pass handles the waiting
 * events, runs the frames of logic that are due and then draws, so a picture shows the newest
 * input. Events and host calls change a few flags, from which followForeground works out whether
 * the application should be active and tells it only of changes. While an advert card is up, it
 * takes the touches and the drawing in the application's place.
 */
#include "host/main_loop.h"

#include <chrono>
#include <thread>

#include "host/system.h"

namespace isles::host {

void MainLoop::run() {
  begin();
  while (!quitting_ && !quitSignalled()) turn();
  application_.close();
}

void MainLoop::turn() {
  std::this_thread::sleep_until(pace_.next());
  pass();
}

void MainLoop::pass() {
  renderer_.beginFrame();
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) handle(event);
  for (int due = pace_.take(std::chrono::steady_clock::now()); due > 0; --due) step();
  // A window without focus is drawn only when it is damaged. Damage that comes while it is
  // minimised stays noted until the next draw.
  if (!minimised_ && !screenLost_ && (focused_ || damaged_)) draw();
  application_.turnEnded();
}

void MainLoop::setHidden(bool hidden) {
  hidden_ = hidden;
  damaged_ = true;
  followForeground();
}

std::string MainLoop::loseScreen() {
  // Set before followForeground, which reads it through inForeground. Nothing clears it, so the
  // application is not activated again.
  screenLost_ = true;
  followForeground();
  return application_.saveFailure();
}

std::string MainLoop::save() {
  application_.close();
  return application_.saveFailure();
}

void MainLoop::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: quitting_ = true; break;
    case SDL_WINDOWEVENT: handleWindow(event.window); break;
    case SDL_RENDER_DEVICE_RESET:
      renderer_.recover();
      damaged_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET: damaged_ = true; break;
    default: touch(event);
  }
}

void MainLoop::handleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
    default: break;
  }
  damaged_ = true;
  followForeground();
}

void MainLoop::touch(const SDL_Event& event) {
  if (!inForeground()) return;
  const auto touch = pointer_.read(event, window_.size(), letterbox());
  if (!touch) return;
  if (AdvertCard* card = adverts_.card()) {
    card->touch(*touch);
  } else {
    application_.touch(*touch);
  }
}

// An application that is deactivated while a card is up stays so when the focus returns. It is
// activated once step finds the card gone.
void MainLoop::followForeground() {
  if (!inForeground()) pointer_.cancel();
  if (active_ && !inForeground()) {
    active_ = false;
    application_.deactivate();
  } else if (!active_ && inForeground() && !adverts_.card()) {
    // Not while a card is up, or the game would play on unseen behind it.
    active_ = true;
    application_.activate();
  }
}

void MainLoop::step() {
  ++stepped_;
  // Cards stand still in the background, but the application's frames run on there.
  if (inForeground()) {
    // Only the pointers are compared, to notice a card that came, went or was replaced during the
    // step.
    const AdvertCard* before = adverts_.card();
    adverts_.step(application_.stageSize());
    if (adverts_.card() != before) {
      pointer_.cancel();  // A touch belongs to whatever it began on.
      followForeground();
    }
  }
  application_.frame();
}

void MainLoop::draw() {
  const Letterbox box = letterbox();
  list_.begin(box.stage(), box.pixelScale());
  if (const AdvertCard* card = adverts_.card()) {
    card->draw(list_);
  } else {
    application_.draw(list_);
  }
  // What the window shows is decided by the list alone, so a frame that changed nothing is neither
  // drawn nor presented: the loop's own clock paces it, not the display's.
  if (damaged_) renderer_.forgetShown();
  if (renderer_.present(list_, box.viewport())) ++presented_;
  damaged_ = false;
}

}  // namespace isles::host

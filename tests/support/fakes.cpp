#include "support/fakes.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace isles::test {
namespace {

// Counted in calls of update(): an advert ends on the fifth call after show().
constexpr int kAdvertFrames = 5;

class FakeTexture : public engine::Texture {
 public:
  FakeTexture(FakeGraphics& graphics, std::string path)
      : graphics_(graphics), path_(std::move(path)) {}
  // Looks its path up at each call, so a test can break, hold or stall a picture that is already
  // loaded. Broken comes before stalled: such a picture throws even while everything else waits.
  bool ready() override {
    ++graphics_.asked[path_];
    if (graphics_.broken.contains(path_)) throw engine::AssetError(path_ + " is broken");
    return !graphics_.stalled && !graphics_.held.contains(path_);
  }
  const std::string& path() const override { return path_; }
  void waitedFor() override { graphics_.waitedFor.push_back(path_); }
  bool fetched() override { return !graphics_.stalled; }

 private:
  FakeGraphics& graphics_;
  std::string path_;
};

}  // namespace

// Forced numbers go first and leave the seeded sequence where it was: with two forced, the third
// call gets the generator's first number.
double FakeRandom::next() {
  if (forced.empty()) return seeded_.next();
  const double value = forced.front();
  forced.pop_front();
  return value;
}

void FakeLog::warn(const std::string& message) {
  if (!expectWarnings) throw std::logic_error("unexpected warning: " + message);
  warnings.push_back(message);
}

std::optional<std::string> MemoryFolder::read(const std::string& name) const {
  return files.contains(name) ? std::optional(files.at(name)) : std::nullopt;
}

// The failure comes before the map is touched, so the old contents survive it. `onWrite` runs last
// and can already read the new ones.
void MemoryFolder::write(const std::string& name, const std::string& contents) {
  if (!failure.empty()) throw std::runtime_error("cannot write " + name + ": " + failure);
  files[name] = contents;
  if (onWrite) onWrite(name);
}

// Never overwrites: if `to` is taken, both files stay as they were and the answer is false. A
// missing `from` throws instead.
bool MemoryFolder::renameToNew(const std::string& from, const std::string& to) {
  if (!failure.empty()) throw std::runtime_error("cannot rename " + from + ": " + failure);
  if (!files.contains(from)) throw std::runtime_error("there is no " + from);
  if (files.contains(to)) return false;
  files[to] = files.at(from);
  files.erase(from);
  return true;
}

// Removing a name that is not there is no error.
void MemoryFolder::remove(const std::string& name) {
  if (!failure.empty()) throw std::runtime_error("cannot remove " + name + ": " + failure);
  files.erase(name);
}

std::string MemoryFiles::read(const std::string& path) const {
  if (!files.contains(path)) throw engine::AssetError("cannot read " + path);
  return files.at(path);
}

std::shared_ptr<engine::PendingFile> HeldFetches::fetch(const std::string& path,
                                                        engine::Need need) {
  const auto coming = std::ranges::find(fetched_, path, &decltype(fetched_)::value_type::first);
  if (coming != fetched_.end()) {
    const auto among = [&](const std::vector<std::string>& paths) {
      return std::ranges::find(paths, path) != paths.end();
    };
    // Fetched ahead and then waited for twice, a path appears once each in `asked`, `askedAhead`,
    // `raised` and `waits`. One that was waited for from the start is in `waits` already, and is
    // not raised.
    if (need == engine::Need::waited && among(askedAhead) && !among(raised)) {
      raised.push_back(path);
      waits.push_back(path);
    }
    return coming->second;
  }
  asked.push_back(path);
  if (need == engine::Need::waited) waits.push_back(path);
  if (need == engine::Need::ahead) askedAhead.push_back(path);
  // Such a file never enters `fetched_`, so fetching it again logs it in `asked` again.
  if (!slow) return ApplicationFolder::fetch(path, need);
  return fetched_.emplace_back(path, std::make_shared<engine::PendingFile>()).second;
}

std::vector<std::string> HeldFetches::coming() const {
  std::vector<std::string> paths;
  for (const auto& [path, file] : fetched_) paths.push_back(path);
  return paths;
}

void HeldFetches::deliver(const std::string& prefix) {
  std::vector<std::pair<std::string, std::shared_ptr<engine::PendingFile>>> now;
  // The files leave `fetched_` before the first one arrives. Anything fetched during an arrival
  // therefore neither disturbs the loop below nor arrives before the next deliver(). An empty
  // prefix matches every path.
  std::erase_if(fetched_, [&](auto& one) {
    if (!one.first.starts_with(prefix)) return false;
    now.push_back(std::move(one));
    return true;
  });
  for (const auto& [path, file] : now) {
    try {
      // Read only now, so a test may change or add the file while it is on its way. An unreadable
      // one fails alone, and the rest still arrive.
      file->arrive(read(path));
    } catch (const engine::AssetError& error) {
      file->fail(error.what());
    }
  }
}

std::shared_ptr<engine::Texture> FakeGraphics::load(const std::string& path, engine::Size,
                                                    engine::Need need) {
  if (need == engine::Need::ahead) loadedAhead.push_back(path);
  // The list holds weak pointers, so that it keeps no texture alive itself; the dead ones are
  // swept out here. Each load makes a new texture, so alive() can name a path twice.
  std::erase_if(textures_, [](const auto& texture) { return texture.expired(); });
  auto texture = std::make_shared<FakeTexture>(*this, path);
  textures_.push_back(texture);
  return texture;
}

std::vector<std::string> FakeGraphics::alive() {
  std::vector<std::string> paths;
  for (const auto& held : textures_) {
    if (const auto texture = held.lock()) paths.push_back(texture->path());
  }
  return paths;
}

// The mixer lists a pointer to the voice's own state, so heard() sees each change of volume or
// pause at once. The destructor must take the pointer out again.
class FakeMixer::Voice : public engine::Voice {
 public:
  Voice(FakeMixer& mixer, Playing state) : mixer_(mixer), state_(std::move(state)) {
    mixer_.playing_.push_back(&state_);
  }
  ~Voice() override { std::erase(mixer_.playing_, &state_); }
  void setVolume(double volume) override { state_.volume = volume; }
  void setPaused(bool paused) override { state_.paused = paused; }
  bool finished() const override { return false; }

 private:
  FakeMixer& mixer_;
  Playing state_;
};

// Shares its flag with the mixer's `heldBack_`, which is how deliver() reaches sounds that were
// handed out long ago.
class FakeMixer::Sound : public engine::Sound {
 public:
  Sound(FakeMixer& mixer, std::string name, std::shared_ptr<bool> loaded)
      : mixer_(mixer), name_(std::move(name)), loaded_(std::move(loaded)) {}
  std::unique_ptr<engine::Voice> play(const engine::Playback& playback) override {
    mixer_.played.push_back(name_);
    mixer_.lastPlayback = playback;
    return std::make_unique<Voice>(mixer_, Playing{name_, playback.volume});
  }
  bool loaded() const override { return *loaded_; }
  bool arrived() const override { return *loaded_; }

 private:
  FakeMixer& mixer_;
  std::string name_;
  std::shared_ptr<bool> loaded_;
};

std::shared_ptr<engine::Sound> FakeMixer::load(const std::string& path) {
  loaded.push_back(path);
  auto here = std::make_shared<bool>(!holdBack);
  if (holdBack) heldBack_.push_back(here);
  return std::make_shared<Sound>(*this, std::filesystem::path(path).stem(), std::move(here));
}

void FakeMixer::deliver() {
  // `holdBack` stays as it is, so sounds loaded after this are held until the next call.
  for (const auto& here : std::exchange(heldBack_, {})) *here = true;
}

int FakeMixer::timesPlayed(const std::string& name) const {
  return static_cast<int>(std::ranges::count(played, name));
}

// Adds up all voices of that name: two at 0.5 and a paused one at 1 give 1.
double FakeMixer::heard(const std::string& name) const {
  double loudness = 0;
  for (const Playing* voice : playing_) {
    if (voice->name == name && !voice->paused) loudness += voice->volume;
  }
  return loudness;
}

void FakeVideos::show(const std::string& zone) {
  shown.push_back(zone);
  framesShown_ = 0;
}

void FakeVideos::update() {
  if (!framesShown_) return;
  if (++*framesShown_ == 1) started.emit();
  if (*framesShown_ < kAdvertFrames) return;
  // Cleared before the report goes out, so that a listener can show the next advert at once;
  // clearing afterwards would wipe out the new count.
  framesShown_.reset();
  if (outcome != Advert::manual) finished.emit(outcome == Advert::watched);
}

void FakeInterstitials::show() {
  ++shown;
  // Showing uses up the request: ready() is false until the game requests another.
  requested_ = false;
  framesShown_ = 0;
}

void FakeInterstitials::update() {
  if (!framesShown_ || ++*framesShown_ < kAdvertFrames) return;
  framesShown_.reset();
  if (outcome != Advert::manual) dismissed.emit();
}

}  // namespace isles::test

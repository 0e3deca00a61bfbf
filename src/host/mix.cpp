/*
 * Mixes the playing voices into blocks of stereo samples. Mix::play makes a Channel that the mix
 * and the returned Voice share: the voice sets its atomics from the game's side, and render reads
 * them on the audio thread. Render sums the channels, applies the gain and limits the result. A
 * channel marks itself finished, is skipped from then on, and is removed at the next call of play.
 */
#include "host/mix.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "host/playhead.h"

namespace isles::host {
namespace {

/// The share of a span of time that one sample takes.
constexpr float perSample(float ms) {
  // At 48000 samples a second, for example, 8 ms gives 1/384, so a glide from 0 to 1 takes 384
  // samples.
  return 1000 / (ms * kSampleRate);
}

constexpr float kFullScale = 32768;
constexpr float kGlide = perSample(8);

constexpr float kKnee = 0.85F;
constexpr float kAttack = perSample(1);
constexpr int kHold = 2 * kSampleRate;
constexpr float kNearPeak = 0.7F;            ///< A level this close to the peak renews the hold.
constexpr float kRelease = perSample(4000);  ///< About 2 dB a second.

// Levels up to the knee pass unchanged. Above it tanh bends them towards 0.99, with no step at the
// knee: 1.2 is 0.35 over, which is 2.5 times the room of 0.14, and comes out at about 0.988.
float roundedOff(float level) {
  const float over = std::abs(level) - kKnee;
  if (over <= 0) return level;
  constexpr float kRoom = 0.99F - kKnee;
  return std::copysign(kKnee + kRoom * std::tanh(over / kRoom), level);
}

}  // namespace

void Limiter::apply(std::span<Level> signal) {
  for (auto& [left, right] : signal) {
    // The louder side sets one gain for both, which keeps the stereo balance.
    const float level = std::max(std::abs(left), std::abs(right));
    hold_ = level > kNearPeak * peak_ ? kHold : std::max(hold_ - 1, 0);
    // Never below the knee, so the gain aimed at is never above 1. A steady peak of 1.7 aims at
    // 0.5.
    peak_ = std::max({kKnee, level, hold_ > 0 ? peak_ : peak_ * (1 - kRelease)});
    gain_ += (kKnee / peak_ - gain_) * kAttack;
    left = roundedOff(left * gain_);
    right = roundedOff(right * gain_);
  }
}

/// The atomics are shared with the voice; the rest belongs to the audio thread.
class Mix::Channel {
 public:
  // The gain reads volume, which must therefore stay declared before gain_.
  Channel(std::shared_ptr<const Recording> recording, const engine::Playback& playback)
      : volume(static_cast<float>(playback.volume)),
        recording_(std::move(recording)),
        playhead_(startOf(playback), playback.loop),
        // A sound keeps its attack, but one that is entered part-way has to fade in.
        gain_(startOf(playback) == 0 ? volume.load() : 0) {}

  void addTo(std::span<Level> output) {
    const bool held = paused || stopped;
    const float target = held ? 0 : volume.load();
    // The gain is only lowered here, never raised: a voice that was paused before its first sample
    // starts from 0 and fades in when it is resumed.
    if (!begun_) gain_ = std::min(gain_, target);  // Nothing has been heard, so nothing can click.
    if (recording_->filled()) advance(output, target, held);
    // Outside advance, so that a voice stopped before its recording is filled finishes too.
    if (stopped && gain_ == 0) finished = true;
  }

  std::atomic<float> volume;
  std::atomic<bool> paused = false;
  std::atomic<bool> stopped = false;
  std::atomic<bool> finished = false;

 private:
  void advance(std::span<Level> output, float target, bool held) {
    begun_ = true;
    auto level = output.begin();
    // A run of samples may end before the output does, so runs are taken until the output is full.
    // An empty run means that the sound is over.
    while (level != output.end()) {
      const auto samples = playhead_.ahead(*recording_);
      if (samples.empty()) {
        finished = true;
        return;
      }
      std::size_t heard = 0;
      for (; heard < samples.size() && level != output.end(); ++heard, ++level) {
        // Once a held voice has faded out, the playhead stays where it is, and a resumed voice
        // goes on from there.
        if (held && gain_ == 0) break;
        // The clamp lands exactly on the target, so comparing the gain with 0 is reliable.
        gain_ = std::clamp(target, gain_ - kGlide, gain_ + kGlide);
        level->left += gain_ * static_cast<float>(samples[heard].left) / kFullScale;
        level->right += gain_ * static_cast<float>(samples[heard].right) / kFullScale;
      }
      playhead_.move(heard);
      if (held && gain_ == 0) return;
    }
  }

  static std::size_t startOf(const engine::Playback& playback) {
    return static_cast<std::size_t>(std::max(0.0, playback.offsetMs) * kSampleRate / 1000);
  }

  std::shared_ptr<const Recording> recording_;
  Playhead playhead_;
  float gain_;
  bool begun_ = false;
};

class Mix::Voice final : public engine::Voice {
 public:
  explicit Voice(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;
  // The mix still owns the channel, so the sound can fade out after its voice is gone.
  ~Voice() override { channel_->stopped = true; }

  void setVolume(double volume) override { channel_->volume = static_cast<float>(volume); }
  void setPaused(bool paused) override { channel_->paused = paused; }
  bool finished() const override { return channel_->finished; }

 private:
  std::shared_ptr<Channel> channel_;
};

std::unique_ptr<engine::Voice> Mix::play(std::shared_ptr<const Recording> recording,
                                         const engine::Playback& playback) {
  // Asked before the recording is moved into the channel.
  const bool silent = recording->filled() && recording->silent();
  auto channel = std::make_shared<Channel>(std::move(recording), playback);
  channel->finished = silent;

  const std::scoped_lock lock(mutex_);
  // Finished channels are dropped here rather than in render, which must not free memory.
  std::erase_if(channels_, [](const auto& old) { return old->finished.load(); });
  channels_.push_back(channel);
  return std::make_unique<Voice>(std::move(channel));
}

void Mix::render(std::span<Level> output) {
  std::ranges::fill(output, Level{});
  const std::scoped_lock lock(mutex_);
  for (const auto& channel : channels_) {
    if (!channel->finished) channel->addTo(output);
  }
  for (auto& [left, right] : output) {
    left *= gain_;
    right *= gain_;
  }
  limiter_.apply(output);
}

}  // namespace isles::host

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace isles::engine {

class Node;
/// Whether the node hangs, through its parents, from a stage.
bool isOnStage(const Node& node);

template <class... Args>
class Handler;

/// An event. Handlers run in the order in which they were attached, and may do anything to the
/// list meanwhile: one that is detached never runs again, and one that is attached during a
/// dispatch first runs in the next.
template <class... Args>
class Signal {
 public:
  /// A moment in the history of attachments.
  using Mark = std::uint64_t;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() = default;

  void emit(Args... args) { emitUpTo(mark(), args...); }

  Mark mark() const { return attachments_; }

  /// Runs only the handlers that have been attached since before `limit`.
  void emitUpTo(Mark limit, Args... args) {
    ++depth_;
    for (std::size_t i = 0; i < entries_.size() && entries_[i].attachedAt <= limit; ++i) {
      // The entry keeps the slot alive even if the call destroys its handler.
      Slot& slot = *entries_[i].slot;
      if (entries_[i].current() && (!slot.owner || isOnStage(*slot.owner))) slot.call(args...);
    }
    --depth_;
    sweep();
  }

 private:
  friend class Handler<Args...>;

  struct Slot {
    std::function<void(Args...)> call;
    const Node* owner = nullptr;
    Mark attachedAt = 0;  ///< 0 while detached.
  };

  struct Entry {
    std::shared_ptr<Slot> slot;
    Mark attachedAt = 0;
    bool current() const { return slot->attachedAt == attachedAt; }
  };

  void attach(const std::shared_ptr<Slot>& slot) {
    sweep();
    slot->attachedAt = ++attachments_;
    entries_.push_back({slot, attachments_});
  }

  void sweep() {
    if (depth_ == 0) std::erase_if(entries_, [](const Entry& entry) { return !entry.current(); });
  }

  std::vector<Entry> entries_;
  Mark attachments_ = 0;
  int depth_ = 0;
};

/// A function that can be attached to one signal and detached again. It starts detached, detaches
/// when destroyed, and is skipped while its owner is off the stage, so removing a node silences
/// every handler beneath it at once.
template <class... Args>
class Handler {
 public:
  using Function = std::function<void(Args...)>;

  Handler(Signal<Args...>& signal, const Node& owner, Function call)
      : Handler(signal, std::move(call)) {
    slot_->owner = &owner;
  }
  /// A handler that belongs to no node.
  Handler(Signal<Args...>& signal, Function call)
      : signal_(signal), slot_(std::make_shared<Slot>(Slot{std::move(call)})) {}
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;
  ~Handler() { detach(); }

  /// Attaching twice is attaching once: the handler keeps its place.
  void attach() {
    if (!attached()) signal_.attach(slot_);
  }
  void detach() { slot_->attachedAt = 0; }
  bool attached() const { return slot_->attachedAt != 0; }

 private:
  using Slot = typename Signal<Args...>::Slot;

  Signal<Args...>& signal_;
  std::shared_ptr<Slot> slot_;
};

using FrameSignal = Signal<>;
using FrameHandler = Handler<>;

}  // namespace isles::engine

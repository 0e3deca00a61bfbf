#pragma once

#include <map>
#include <optional>
#include <utility>

namespace isles::host {

/// The calls that wait for an answer from outside the program, the page's above all. Each is known
/// by a number that goes out with it and comes back with its answer. A number that is not waiting,
/// because its call was answered already or whoever made it has gone, finds nothing, and its answer
/// is dropped: whoever answers may do so late, or twice.
template <class Call>
class PendingCalls {
 public:
  /// The call's number, never given before.
  int add(Call call) {
    const int id = ++lastId_;
    calls_.emplace(id, std::move(call));
    return id;
  }

  /// Null if that number is not waiting. The call stays until it is taken.
  Call* find(int id) {
    const auto found = calls_.find(id);
    return found != calls_.end() ? &found->second : nullptr;
  }

  /// The call, which waits no longer.
  std::optional<Call> take(int id) {
    auto node = calls_.extract(id);
    if (node.empty()) return std::nullopt;
    return std::move(node.mapped());
  }

  /// Whatever answers it from now on is dropped.
  void forget(int id) { calls_.erase(id); }

  std::size_t size() const { return calls_.size(); }

 private:
  std::map<int, Call> calls_;
  int lastId_ = 0;
};

}  // namespace isles::host

#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace isles::test {

/// Another process, forked from this one, that runs a function: a second copy of the game. It is
/// killed at the end of the test if it still runs.
class ChildProcess {
 public:
  /// The child's status is 0 if the function returns, 1 if it throws.
  explicit ChildProcess(const std::function<void()>& body) : id_(::fork()) {
    if (id_ < 0) throw std::runtime_error("cannot fork");
    if (id_ > 0) return;
    int status = 0;
    try {
      body();
    } catch (...) {
      status = 1;
    }
    ::_exit(status);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (id_ > 0 && !ended_) {
      ::kill(id_, SIGKILL);
      wait();
    }
  }

  void kill() { ::kill(id_, SIGKILL); }

  /// Its exit status, or -1 if a signal ended it.
  int wait() {
    int status = 0;
    while (::waitpid(id_, &status, 0) < 0) {
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t id_;
  bool ended_ = false;
};

/// A pipe on which one process waits for a word from another.
class Signpost {
 public:
  Signpost() {
    if (::pipe(ends_) != 0) throw std::runtime_error("cannot make a pipe");
  }
  Signpost(const Signpost&) = delete;
  Signpost& operator=(const Signpost&) = delete;
  ~Signpost() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }

  void say(char word) const { (void)!::write(ends_[1], &word, 1); }
  /// Waits for a word; 0 once every writer is gone.
  char hear() const {
    char word = 0;
    return ::read(ends_[0], &word, 1) == 1 ? word : 0;
  }

 private:
  int ends_[2]{-1, -1};
};

constexpr uid_t kNobody = 65534;

/// Runs the test's body bound by the files' permissions, as root is not: as nobody, on a folder
/// that is theirs.
inline void asOrdinaryUser(const std::filesystem::path& folder, const std::function<void()>& body) {
  if (::geteuid() != 0) return body();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
  ChildProcess user([&] {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) throw 0;
    body();
    if (testing::Test::HasFailure()) throw 0;
  });
  EXPECT_EQ(user.wait(), 0) << "as nobody";
}

}  // namespace isles::test

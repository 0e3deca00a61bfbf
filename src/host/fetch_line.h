#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device.h"

namespace isles::host {

/// Files that come from far away over one line, which the game shares out. A file that a scene
/// waits for (favoured) is asked for whole at once. The others come a piece at a time, a few pieces
/// at once, and only while no favoured file is on its way: so a file that is wanted now waits for
/// no more than the few pieces already on the line, and the rest goes on afterwards from where it
/// stood, never fetched twice. The pieces go to the files by their rank, which the game gives by
/// how soon it may want them, and else in the order they were asked for: the first takes them all
/// once its length is known, which its first piece tells.
///
/// Without a network, a request that a scene waits for waits too, until the network is back; one
/// ahead of need is given up at once, and its file rests where it stood until a scene wants it or
/// another answer shows that the network is back.
class FetchLine {
 public:
  struct Request {
    std::string path;
    std::size_t from = 0;
    std::optional<std::size_t> size;  ///< To the end if none: the whole file, from 0.
    bool waited = false;              ///< Whether a scene waits for it.
  };
  /// Sends a request, whose answer comes back with its number.
  using Send = std::function<void(int number, const Request& request)>;

  static constexpr std::size_t kPieceSize = 64 * 1024;
  static constexpr std::size_t kPiecesAtOnce = 2;

  explicit FetchLine(Send send) : send_(std::move(send)) {}

  void fetch(const std::string& path, std::shared_ptr<engine::PendingFile> file, bool ahead);
  /// From now on the files whose paths begin with one of these are favoured.
  void favour(std::vector<std::string> prefixes);
  /// From now on the files ahead of need take the line in the order of the first of these that
  /// begins their paths, and those that none begins after them, each in the order it was asked for.
  void rank(std::vector<std::string> prefixes);

  /// The answer to request `number`: `bytes` from its start on, and the file's whole length where
  /// the answer gives it. Without it the bytes are the whole file, as from a server that sends
  /// whole files only.
  void arrived(int number, std::string bytes, std::optional<std::size_t> length);
  void failed(int number, const std::string& why);
  /// Request `number` had no answer at all, for want of a network: `why` says so, should its file
  /// be given up.
  void unanswered(int number, const std::string& why);

 private:
  /// A request on its way, for the bytes from `from` to `to`, or to the end.
  struct Piece {
    int number;
    std::size_t from;
    std::optional<std::size_t> to;
    bool waited;  ///< Whether a scene waits for it.
  };
  struct Transfer {
    std::string path;
    std::shared_ptr<engine::PendingFile> file;
    bool ahead = false;
    std::string bytes;                         ///< From its start, with no gap.
    std::map<std::size_t, std::string> early;  ///< Pieces that came before one ahead of them.
    std::optional<std::size_t> length;
    std::vector<Piece> asking;
    bool resting = false;  ///< Since a request ahead of need had no answer.
  };
  /// Bytes that are neither here nor on their way: from `from` to `to`, or to the end.
  struct Gap {
    std::size_t from;
    std::optional<std::size_t> to;
  };

  bool wantedNow(const Transfer& transfer) const;
  /// The first gap that may be asked for now: none while the file's length is still to come.
  static std::optional<Gap> firstGap(const Transfer& transfer);
  void ask(Transfer& transfer, std::size_t from, std::optional<std::size_t> to);
  void pump();
  /// The transfer that request `number` is for, and the request, taken from those on their way.
  std::optional<std::pair<std::vector<Transfer>::iterator, Piece>> answering(int number);
  void give(Transfer& transfer, const Piece& piece, std::string bytes);
  void giveUp(std::vector<Transfer>::iterator transfer, const std::string& why);

  Send send_;
  std::vector<std::string> prefixes_;
  std::vector<std::string> ranks_;
  std::vector<Transfer> transfers_;  ///< In the order of fetching.
  int lastNumber_ = 0;
};

}  // namespace isles::host

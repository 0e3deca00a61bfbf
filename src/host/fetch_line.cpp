#include "host/fetch_line.h"

#include <algorithm>
#include <utility>

namespace isles::host {

void FetchLine::fetch(const std::string& path, std::shared_ptr<engine::PendingFile> file,
                      bool ahead) {
  transfers_.push_back({.path = path, .file = std::move(file), .ahead = ahead});
  pump();
}

void FetchLine::favour(std::vector<std::string> prefixes) {
  prefixes_ = std::move(prefixes);
  pump();
}

void FetchLine::rank(std::vector<std::string> prefixes) {
  ranks_ = std::move(prefixes);
  pump();
}

bool FetchLine::wantedNow(const Transfer& transfer) const {
  return !transfer.ahead || std::ranges::any_of(prefixes_, [&](const std::string& one) {
    return transfer.path.starts_with(one);
  });
}

std::optional<FetchLine::Gap> FetchLine::firstGap(const Transfer& transfer) {
  if (!transfer.length && !transfer.asking.empty()) return std::nullopt;
  // Walk over what is here or on its way, from the end of what came without a gap.
  std::size_t at = transfer.bytes.size();
  for (bool moved = true; moved;) {
    moved = false;
    if (transfer.length && at >= *transfer.length) return std::nullopt;
    if (const auto early = transfer.early.find(at); early != transfer.early.end()) {
      at += early->second.size();
      moved = true;
    }
    for (const Piece& piece : transfer.asking) {
      if (piece.from > at || (piece.to && *piece.to <= at)) continue;
      if (!piece.to) return std::nullopt;
      at = *piece.to;
      moved = true;
    }
  }
  std::optional<std::size_t> to;
  const auto closer = [&](std::size_t start) {
    if (start > at && (!to || start < *to)) to = start;
  };
  for (const auto& [from, bytes] : transfer.early) closer(from);
  for (const Piece& piece : transfer.asking) closer(piece.from);
  return Gap{at, to};
}

void FetchLine::ask(Transfer& transfer, std::size_t from, std::optional<std::size_t> to) {
  const Piece& piece =
      transfer.asking.emplace_back(Piece{++lastNumber_, from, to, wantedNow(transfer)});
  transfer.resting = false;
  std::optional<std::size_t> size;
  if (to) size = *to - from;
  send_(piece.number, {transfer.path, from, size, piece.waited});
}

void FetchLine::pump() {
  bool waitedFor = false;
  for (Transfer& transfer : transfers_) {
    if (!wantedNow(transfer)) continue;
    waitedFor = true;
    // The rest of it, at once, round what is on its way already.
    while (const auto gap = firstGap(transfer)) ask(transfer, gap->from, gap->to);
  }
  if (waitedFor) return;  // The others wait, but for the pieces already on the line.
  std::size_t onTheLine = 0;
  for (const Transfer& transfer : transfers_) onTheLine += transfer.asking.size();
  const auto rankOf = [&](const Transfer& transfer) {
    return std::ranges::find_if(
               ranks_, [&](const std::string& one) { return transfer.path.starts_with(one); }) -
           ranks_.begin();
  };
  std::vector<Transfer*> ranked;
  for (Transfer& transfer : transfers_) ranked.push_back(&transfer);
  std::stable_sort(ranked.begin(), ranked.end(), [&](const Transfer* one, const Transfer* other) {
    return rankOf(*one) < rankOf(*other);
  });
  for (Transfer* next : ranked) {
    Transfer& transfer = *next;
    if (transfer.resting) continue;
    for (; onTheLine < kPiecesAtOnce; ++onTheLine) {
      const auto gap = firstGap(transfer);
      if (!gap) break;
      std::size_t to = gap->from + kPieceSize;
      if (gap->to) to = std::min(to, *gap->to);
      ask(transfer, gap->from, to);
    }
    if (onTheLine >= kPiecesAtOnce) return;
  }
}

std::optional<std::pair<std::vector<FetchLine::Transfer>::iterator, FetchLine::Piece>>
FetchLine::answering(int number) {
  for (auto transfer = transfers_.begin(); transfer != transfers_.end(); ++transfer) {
    auto& asking = transfer->asking;
    const auto piece = std::ranges::find(asking, number, &Piece::number);
    if (piece == asking.end()) continue;
    const Piece taken = *piece;
    asking.erase(piece);
    return std::pair(transfer, taken);
  }
  return std::nullopt;
}

void FetchLine::give(Transfer& transfer, const Piece& piece, std::string bytes) {
  const auto append = [&](std::size_t from, const std::string& more) {
    const std::size_t end = from + more.size();
    if (end > transfer.bytes.size()) transfer.bytes.append(more, transfer.bytes.size() - from);
  };
  if (piece.from > transfer.bytes.size()) {
    transfer.early[piece.from] = std::move(bytes);
    return;
  }
  append(piece.from, bytes);
  for (auto early = transfer.early.begin();
       early != transfer.early.end() && early->first <= transfer.bytes.size();) {
    append(early->first, early->second);
    early = transfer.early.erase(early);
  }
}

void FetchLine::arrived(int number, std::string bytes, std::optional<std::size_t> length) {
  const auto found = answering(number);
  if (!found) return;
  const auto& [at, piece] = *found;
  Transfer& transfer = *at;
  for (Transfer& other : transfers_) other.resting = false;  // The network is back.
  if (length) {
    transfer.length = length;
    give(transfer, piece, std::move(bytes));
  } else {  // The whole file, whatever was asked: what else is on its way is for nobody.
    transfer.bytes = std::move(bytes);
    transfer.length = transfer.bytes.size();
    transfer.early.clear();
    transfer.asking.clear();
  }
  if (transfer.bytes.size() >= *transfer.length) {
    Transfer done = std::move(transfer);
    transfers_.erase(at);
    done.bytes.resize(*done.length);
    done.file->arrive(std::move(done.bytes));
  }
  pump();
}

void FetchLine::giveUp(std::vector<Transfer>::iterator transfer, const std::string& why) {
  const auto file = std::move(transfer->file);
  transfers_.erase(transfer);
  file->fail(why);
  pump();
}

void FetchLine::failed(int number, const std::string& why) {
  if (const auto found = answering(number)) giveUp(found->first, why);
}

void FetchLine::unanswered(int number, const std::string& why) {
  const auto found = answering(number);
  if (!found) return;
  const auto& [transfer, piece] = *found;
  if (piece.waited) {  // A device that cannot wait for the network.
    giveUp(transfer, why);
    return;
  }
  transfer->resting = true;
  pump();  // Asked again, waiting, if a scene wants it by now.
}

}  // namespace isles::host

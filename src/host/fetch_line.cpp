#include "host/fetch_line.h"

#include <algorithm>
#include <utility>

namespace isles::host {

void FetchLine::fetch(const std::string& path, std::shared_ptr<engine::PendingFile> file,
                      bool ahead) {
  transfers_.push_back({path, std::move(file), {}, {}, {}, ahead});
  pump();
}

void FetchLine::favour(std::vector<std::string> prefixes) {
  prefixes_ = std::move(prefixes);
  pump();
}

bool FetchLine::wantedNow(const Transfer& transfer) const {
  return !transfer.ahead || std::ranges::any_of(prefixes_, [&](const std::string& one) {
    return transfer.path.starts_with(one);
  });
}

void FetchLine::ask(Transfer& transfer, std::optional<std::size_t> size) {
  transfer.asking = ++lastNumber_;
  transfer.askedWaited = wantedNow(transfer);
  transfer.resting = false;
  send_(*transfer.asking, {transfer.path, transfer.bytes.size(), size, transfer.askedWaited});
}

void FetchLine::pump() {
  bool waitedFor = false;
  for (Transfer& transfer : transfers_) {
    if (!wantedNow(transfer)) continue;
    waitedFor = true;
    if (!transfer.asking) ask(transfer, std::nullopt);  // The rest of it, at once.
  }
  if (waitedFor) return;  // The others wait, but for the pieces already on the line.
  auto onTheLine = static_cast<std::size_t>(std::ranges::count_if(
      transfers_, [](const Transfer& one) { return one.asking.has_value(); }));
  for (Transfer& transfer : transfers_) {
    if (onTheLine >= kPiecesAtOnce) return;
    if (transfer.asking || transfer.resting) continue;
    ask(transfer, kPieceSize);
    ++onTheLine;
  }
}

std::vector<FetchLine::Transfer>::iterator FetchLine::answering(int number) {
  return std::ranges::find(transfers_, std::optional(number), &Transfer::asking);
}

void FetchLine::arrived(int number, std::string bytes, std::optional<std::size_t> length) {
  const auto found = answering(number);
  if (found == transfers_.end()) return;
  Transfer& transfer = *found;
  transfer.asking.reset();
  for (Transfer& other : transfers_) other.resting = false;  // The network is back.
  if (length) {
    transfer.bytes += bytes;
    transfer.length = length;
  } else {
    transfer.bytes = std::move(bytes);
    transfer.length = transfer.bytes.size();
  }
  if (transfer.bytes.size() >= *transfer.length) {
    Transfer done = std::move(transfer);
    transfers_.erase(found);
    done.file->arrive(std::move(done.bytes));
  }
  pump();
}

void FetchLine::failed(int number, const std::string& why) {
  const auto found = answering(number);
  if (found == transfers_.end()) return;
  const auto file = std::move(found->file);
  transfers_.erase(found);
  file->fail(why);
  pump();
}

void FetchLine::unanswered(int number, const std::string& why) {
  const auto found = answering(number);
  if (found == transfers_.end()) return;
  if (found->askedWaited) {  // A device that cannot wait for the network.
    failed(number, why);
    return;
  }
  found->asking.reset();
  found->resting = true;
  pump();  // Asked again, waiting, if a scene wants it by now.
}

}  // namespace isles::host

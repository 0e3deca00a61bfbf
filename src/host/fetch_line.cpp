#include "host/fetch_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "host/sha256.h"

namespace isles::host {
namespace {

/// Answers smaller than this tell more of the line's latency than of its rate.
constexpr std::size_t kRateSample = line::kRateSample;
/// How far each answer moves the rate that the line has shown.
constexpr double kRateWeight = line::kRateWeight;
/// Seconds of the line's busy time over which what its answers showed of its rate counts for less
/// and less.
constexpr double kLineMemory = line::kRateMemory;

/// Seconds before a file that came whole and was no build's is asked for again, after each time in
/// a row: a deploy in place copies the list of the build's files last, and this is its time.
constexpr auto kDeploy = line::kWaits;
/// What is said while a file that a scene waits for is no build's.
constexpr const char* kBeingUpdated =
    "The game is being updated on its server: it goes on once that is over.";

/// Seconds before a file that a scene waits for is asked for again, after `tries` with trouble.
double againAfter(int tries) {
  return std::min(std::pow(2.0, tries - 1), line::kWaits.back());
}

/// Seconds before what rests ahead of need is tried again, after `tries` wakes that found trouble.
double wakeAfter(int tries) {
  return std::min(2 * std::pow(2.0, tries - 1), 30.0);
}

/// Whether an error of the server's may pass, so that the file is asked for again: no answer at
/// all (0), a timeout, too many requests, or trouble of the server's own.
bool passing(int status) {
  return line::passes(status);
}

std::string givenUpFor(const std::string& path, int status) {
  if (status == 404) return path + " is missing: the server has no such file";
  return "cannot fetch " + path + ": the server answers " + std::to_string(status);
}

}  // namespace

void FetchLine::fetch(const std::string& path, std::shared_ptr<engine::PendingFile> file,
                      Need need) {
  const std::size_t rank = rankOf(path);
  transfers_.push_back({.path = path, .file = std::move(file), .need = need, .rank = rank});
  // A plan comes before the files that it ranks first are asked for: one on its way whole that
  // ranks after this one gives it the line now.
  if (host_ == Host::noRanges && need == Need::ahead) yieldLowered();
  pump();
}

void FetchLine::raise(const std::string& path) {
  const auto found = std::ranges::find(transfers_, path, &Transfer::path);
  if (found == transfers_.end() || found->need == Need::waited) return;
  found->need = Need::waited;
  // What is on its way goes on as it is, waited for now: asked for again, it would come twice.
  for (Piece& piece : found->asking) piece.waited = true;
  pump();
}

void FetchLine::rank(std::vector<std::string> prefixes) {
  ranks_ = std::move(prefixes);
  for (Transfer& transfer : transfers_) transfer.rank = rankOf(transfer.path);
  if (host_ == Host::noRanges) yieldLowered();
  pump();
}

std::size_t FetchLine::rankOf(const std::string& path) const {
  const auto first =
      std::ranges::find_if(ranks_, [&](const std::string& one) { return path.starts_with(one); });
  return static_cast<std::size_t>(first - ranks_.begin());
}

bool FetchLine::wantedNow(const Transfer& transfer) {
  return transfer.need == Need::waited;
}

bool FetchLine::finishes(const Transfer& transfer) {
  return !transfer.asking.empty() && std::ranges::all_of(transfer.asking, [](const Piece& piece) {
    return piece.nearlyIn || piece.mostlyIn;
  });
}

std::optional<FetchLine::Gap> FetchLine::firstGap(const Transfer& transfer) const {
  if (!transfer.length && !transfer.asking.empty()) {
    // Only the first piece is on its way: the rest goes now, to the end, if a scene waits for it
    // and the build says that there is a rest. A host that has not yet answered a piece as a piece
    // may send the whole file for each.
    const auto expected = expectedLength(transfer.path);
    std::size_t asked = 0;
    for (const Piece& piece : transfer.asking) {
      asked = std::max(asked, piece.to.value_or(std::numeric_limits<std::size_t>::max()));
    }
    const bool rest =
        wantedNow(transfer) && piecesShown_ && host_ == Host::ranges && expected > asked;
    if (!rest) return std::nullopt;
  }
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

void FetchLine::ask(Transfer& transfer, std::size_t from, std::optional<std::size_t> to,
                    double delay) {
  const bool checked = !device_.checkedOnItsWay || device_.checkedOnItsWay();
  const Piece& piece = transfer.asking.emplace_back(
      Piece{++lastNumber_, from, to, wantedNow(transfer), device_.now() + delay, checked});
  transfer.resting = false;
  std::optional<std::size_t> size;
  if (to) size = *to - from;
  std::optional<std::size_t> coming = size;
  if (!to && transfer.length && *transfer.length > from) coming = *transfer.length - from;
  // Where nothing has told it yet, as the build gives it: the rest of a file asked for before its
  // first piece is in may bring no byte until the site's worker has all of it.
  const auto expected = expectedLength(transfer.path);
  if (!to && !transfer.length && expected > from) coming = *expected - from;
  const double perByte = secondsPerByte_ ? *secondsPerByte_ * kSlack : kFirstSecondsPerByte;
  device_.send(piece.number, {.path = transfer.path,
                              .from = from,
                              .size = size,
                              .coming = coming,
                              .waited = piece.waited,
                              .delay = delay,
                              .patience = kPatience,
                              .secondsPerByte = perByte,
                              .fresh = transfer.whole});
}

std::size_t FetchLine::onTheLine() const {
  std::size_t count = 0;
  for (const Transfer& transfer : transfers_) count += transfer.asking.size();
  return count;
}

void FetchLine::pump() {
  std::size_t busy = onTheLine();
  bool waitedFor = false;
  for (Transfer& transfer : transfers_) {
    if (!wantedNow(transfer)) continue;
    waitedFor = true;
    // The rest of it, at once, round what is on its way already.
    for (; busy < kRequestsAtOnce; ++busy) {
      const auto gap = firstGap(transfer);
      if (!gap) break;
      ask(transfer, gap->from, gap->to);
    }
  }
  if (!waitedFor) {
    pumpAhead(busy);
  } else if (host_ == Host::noRanges) {
    yieldAhead();  // A whole file ahead would share the line with the scene's to the end.
  }  // Else the others wait, but for what is on the line already: a piece, or the one whole file.
}

void FetchLine::pumpAhead(std::size_t busy) {
  std::vector<Transfer*> ranked;
  for (Transfer& transfer : transfers_) ranked.push_back(&transfer);
  std::stable_sort(ranked.begin(), ranked.end(), [](const Transfer* one, const Transfer* other) {
    return one->rank < other->rank;
  });
  // Without pieces a file comes whole, and the first alone: two would each come later. One that
  // is nearly in holds no place, so that the next is on its way as it ends, and the line is not
  // idle for its round trip: a piece of a quarter of a second would else leave it so for about as
  // long as it took.
  // Nor does the line ever have more on it than a browser sends at once.
  const std::size_t room = kRequestsAtOnce - std::min(busy, kRequestsAtOnce);
  const bool whole = host_ != Host::ranges;
  for (const Transfer& transfer : transfers_) {
    busy -= static_cast<std::size_t>(std::ranges::count_if(transfer.asking, &Piece::nearlyIn));
  }
  const std::size_t atOnce = std::min(whole ? 1 : engine::kAheadAtOnce, busy + room);
  for (Transfer* next : ranked) {
    Transfer& transfer = *next;
    if (transfer.resting) continue;
    if (whole || transfer.whole) {
      if (busy >= atOnce) return;
      // On its way, or here and waiting for the build's list to be checked.
      if (!transfer.asking.empty() || transfer.checking) continue;
      ask(transfer, 0, std::nullopt);
      ++busy;
      continue;
    }
    for (; busy < atOnce; ++busy) {
      const auto gap = firstGap(transfer);
      if (!gap) break;
      std::size_t to = gap->from + pieceAhead();
      if (gap->to) to = std::min(to, *gap->to);
      ask(transfer, gap->from, to);
    }
    if (busy >= atOnce) return;
  }
}

void FetchLine::yieldAhead() {
  for (Transfer& transfer : transfers_) {
    if (wantedNow(transfer) || finishes(transfer)) continue;
    breakOff(transfer);
  }
}

void FetchLine::yieldLowered() {
  const auto waiting = [](const Transfer& transfer) {
    return !wantedNow(transfer) && !transfer.resting && !transfer.checking &&
           transfer.asking.empty();
  };
  std::optional<std::size_t> first;
  for (const Transfer& transfer : transfers_) {
    if (waiting(transfer) && (!first || transfer.rank < *first)) first = transfer.rank;
  }
  if (!first) return;
  for (Transfer& transfer : transfers_) {
    if (wantedNow(transfer) || transfer.whole || finishes(transfer) || transfer.rank <= *first) {
      continue;
    }
    breakOff(transfer);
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

void FetchLine::learnRate(const Piece& piece, std::size_t bytes) {
  const double took = device_.now() - piece.sent;
  if (bytes < kRateSample || took <= 0) return;
  const double sample = took / static_cast<double>(bytes);
  secondsPerByte_ =
      secondsPerByte_ ? *secondsPerByte_ * (1 - kRateWeight) + sample * kRateWeight : sample;
}

void FetchLine::learnLineRate(const Piece& piece, std::size_t bytes) {
  // The line was busy for the answer since the one before it, or since the first request still on
  // it was sent, whichever came later: not while it stood idle between them.
  const double now = device_.now();
  double busyFrom = piece.sent;
  for (const Transfer& transfer : transfers_) {
    for (const Piece& other : transfer.asking) {
      if (other.sent <= now) busyFrom = std::min(busyFrom, other.sent);
    }
  }
  if (lastAnswer_) busyFrom = std::max(busyFrom, *lastAnswer_);
  lastAnswer_ = now;
  const double busy = std::max(now - busyFrom, 0.0);
  const double kept = std::exp(-busy / kLineMemory);
  lineBytes_ = lineBytes_ * kept + static_cast<double>(bytes);
  lineSeconds_ = lineSeconds_ * kept + busy;
}

std::size_t FetchLine::pieceAhead() const {
  if (lineBytes_ < kRateSample || lineSeconds_ <= 0) return kPieceSize;
  const double bytes = kPieceSeconds * lineBytes_ / lineSeconds_;
  if (bytes >= static_cast<double>(kPieceSize)) return kPieceSize;
  return std::max(static_cast<std::size_t>(bytes), kLeastPiece);
}

void FetchLine::learnHost(Host kind) {
  host_ = std::max(host_, kind);
}

void FetchLine::arrived(int number, std::string bytes, std::optional<std::size_t> length) {
  arrive(number, std::move(bytes), length, Whole::asSent);
}

void FetchLine::arrivedInstead(int number, std::string bytes) {
  arrive(number, std::move(bytes), std::nullopt, Whole::inPlaceOfAPiece);
}

void FetchLine::arrivedForAMissedPiece(int number, std::string bytes) {
  arrive(number, std::move(bytes), std::nullopt, Whole::missed);
}

void FetchLine::arrivedChanged(int number, std::string bytes) {
  arrive(number, std::move(bytes), std::nullopt, Whole::changed);
}

void FetchLine::arrive(int number, std::string bytes, std::optional<std::size_t> length,
                       Whole whole) {
  const auto found = answering(number);
  if (!found) return;
  const auto& [at, piece] = *found;
  Transfer& transfer = *at;
  learnRate(piece, bytes.size());
  learnLineRate(piece, bytes.size());
  for (Transfer& other : transfers_) other.resting = false;  // The network is back.
  restingTries_ = 0;
  transfer.tries = 0;
  transfer.trouble.clear();
  if (length) {
    piecesShown_ = true;
    transfer.length = length;
    ++transfer.answers;
    transfer.unchecked = transfer.unchecked || !piece.checked;
    give(transfer, piece, std::move(bytes));
  } else {  // The whole file, whatever was asked: what else is on its way is for nobody.
    // A changed file, or one whose earlier piece never passed the site's worker, says nothing of
    // the host.
    if ((piece.from > 0 || piece.to) && whole != Whole::changed && whole != Whole::missed)
      learnHost(whole == Whole::inPlaceOfAPiece ? Host::unusablePieces : Host::noRanges);
    transfer.bytes = std::move(bytes);
    transfer.length = transfer.bytes.size();
    transfer.answers = 1;
    transfer.unchecked = !piece.checked;
    transfer.early.clear();
    breakOff(transfer);
  }
  if (transfer.bytes.size() >= *transfer.length) complete(at);
  sayTrouble();
  pump();
}

void FetchLine::complete(std::vector<Transfer>::iterator at) {
  Transfer& transfer = *at;
  transfer.bytes.resize(*transfer.length);
  const bool joined = transfer.unchecked && transfer.answers > 1;
  if (device_.askForBuild && !unlisted_ && (joined || transfer.noBuild > 0)) {
    // Checked once the list is here; one that is no build's, once more against the list as the
    // site gives it now, as a deploy may have listed its build meanwhile.
    const bool ours = !builds_.empty() && !listing_ && ofABuild(transfer);
    if (!ours && (builds_.empty() || listing_ || !std::exchange(transfer.relisted, true))) {
      transfer.checking = true;
      if (!listing_) {
        listing_ = true;
        device_.askForBuild();
      }
      return;
    }
    if (!ours && noBuild(transfer)) return;
  }
  Transfer done = std::move(transfer);
  transfers_.erase(at);
  breakOff(done);
  done.file->arrive(std::move(done.bytes));
}

bool FetchLine::ofABuild(const Transfer& transfer) const {
  const std::string hash = sha256(transfer.bytes).substr(0, 16);
  bool listed = false;
  for (const Build& build : builds_) {
    const auto found = build.find(transfer.path);
    if (found == build.end()) continue;
    if (found->second == hash) return true;
    listed = true;
  }
  return !listed;
}

void FetchLine::startOver(Transfer& transfer) {
  transfer.bytes.clear();
  transfer.early.clear();
  transfer.length.reset();
  transfer.answers = 0;
  transfer.unchecked = false;
  breakOff(transfer);
}

void FetchLine::breakOff(Transfer& transfer) {
  for (const Piece& piece : std::exchange(transfer.asking, {})) device_.drop(piece.number);
}

bool FetchLine::noBuild(Transfer& transfer) {
  // What was joined of pieces is asked for whole at once; a whole waits for the deploy.
  const auto times = static_cast<std::size_t>(transfer.noBuild++);
  if (times > kDeploy.size()) return false;  // The deploy has had its time.
  startOver(transfer);
  transfer.whole = true;
  transfer.relisted = false;
  ask(transfer, 0, std::nullopt, times == 0 ? 0 : kDeploy[times - 1]);
  return true;
}

void FetchLine::listed(std::optional<Build> build, bool forNow) {
  listing_ = false;
  if (build && std::ranges::find(builds_, *build) == builds_.end()) {
    builds_.push_back(std::move(*build));
  }
  unlisted_ = builds_.empty();
  std::vector<std::string> checking;
  for (const Transfer& transfer : transfers_) {
    if (transfer.checking) checking.push_back(transfer.path);
  }
  for (const std::string& path : checking) {
    const auto found = std::ranges::find(transfers_, path, &Transfer::path);
    if (found == transfers_.end() || !found->checking) continue;
    found->checking = false;
    complete(found);
  }
  // What waited went as it came; but the trouble of a moment stops no later check.
  if (forNow) unlisted_ = false;
  sayTrouble();
  pump();
}

void FetchLine::giveUp(std::vector<Transfer>::iterator transfer, const std::string& why) {
  breakOff(*transfer);
  const auto file = std::move(transfer->file);
  transfers_.erase(transfer);
  file->fail(why);
  sayTrouble();
  pump();
}

FetchLine::Piece* FetchLine::onItsWay(int number) {
  for (Transfer& transfer : transfers_) {
    const auto piece = std::ranges::find(transfer.asking, number, &Piece::number);
    if (piece != transfer.asking.end()) return &*piece;
  }
  return nullptr;
}

std::optional<std::size_t> FetchLine::expectedLength(const std::string& path) const {
  const auto expected = expected_.find(path);
  if (expected == expected_.end()) return std::nullopt;
  return expected->second;
}

void FetchLine::nearlyIn(int number) {
  Piece* piece = onItsWay(number);
  if (!piece || piece->nearlyIn) return;
  piece->nearlyIn = true;
  if (!piece->waited) pump();
}

void FetchLine::mostlyIn(int number) {
  if (Piece* piece = onItsWay(number)) piece->mostlyIn = true;
}

void FetchLine::failed(int number, int status) {
  const auto found = answering(number);
  if (!found) return;
  const auto& [transfer, piece] = *found;
  if (status == 416 && piece.from > 0) {  // Shorter than it was: another build's file by now.
    noBuild(*transfer);
    sayTrouble();
    pump();
    return;
  }
  if (status == kOfNoBuild) {  // A deploy under way, or the host's page in the file's place.
    if (!noBuild(*transfer)) {
      giveUp(transfer,
             transfer->path + " is not the game's: the server sends another file in its place");
      return;
    }
    if (wantedNow(*transfer)) transfer->trouble = kBeingUpdated;
    sayTrouble();
    pump();
    return;
  }
  if (status == kPieceOfNoLength) {  // Its ranges are of no use: the file comes whole, from 0.
    learnHost(Host::unusablePieces);
    startOver(*transfer);
    pump();
    return;
  }
  if (!passing(status)) {
    giveUp(transfer, givenUpFor(transfer->path, status));
    return;
  }
  troubled(*transfer, piece,
           status == 0 ? std::string()
                       : "The server could not send " + transfer->path + ": it answers " +
                             std::to_string(status) + ". Trying again…");
}

void FetchLine::troubled(Transfer& transfer, const Piece& piece, const std::string& words) {
  ++transfer.tries;
  if (wantedNow(transfer)) {  // The scene waits for it all the same.
    transfer.trouble =
        words.empty() ? "Waiting for the network: the game goes on once it is back." : words;
    ask(transfer, piece.from, piece.to, againAfter(transfer.tries));
  } else {  // It rests, silent unless the server said why.
    transfer.trouble = words;
    transfer.resting = true;
    if (!waking_) {
      waking_ = true;
      device_.wakeIn(wakeAfter(++restingTries_));
    }
  }
  sayTrouble();
  pump();
}

void FetchLine::wake() {
  waking_ = false;
  for (Transfer& transfer : transfers_) transfer.resting = false;
  pump();
}

void FetchLine::sayTrouble() {
  std::string words;
  for (const Transfer& transfer : transfers_) {
    if (!transfer.trouble.empty()) {
      words = transfer.trouble;
      break;
    }
  }
  if (words == said_) return;
  said_ = words;
  device_.say(said_);
}

}  // namespace isles::host

#include "host/fetch_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "host/sha256.h"

namespace isles::host {
namespace {

/// Seconds before a file that came whole and was no build's is asked for again, after each time in
/// a row: a deploy in place copies the list of the build's files last, and this is its time.
constexpr auto kDeploy = line::kWaits;
/// What is said while a file that a scene waits for is no build's.
constexpr const char* kBeingUpdated =
    "The game is being updated on its server: it goes on once that is over.";

/// Seconds before what is paused ahead of need is tried again, after `tries` wakes that found
/// trouble.
double wakeAfter(int tries) {
  return std::min(2 * std::pow(2.0, tries - 1), 30.0);
}

std::string givenUpFor(const std::string& path, int status) {
  if (status == 404) return path + " is missing: the server has no such file";
  return "cannot fetch " + path + ": the server answers " + std::to_string(status);
}

/// A file that is of no build once a deploy has had its time: the host's, not the game's.
std::string notTheGames(const std::string& path) {
  return path + " is not the game's: the server sends another file in its place";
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
  for (Asked& asked : found->asking) asked.waited = true;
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
  return !transfer.asking.empty() && std::ranges::all_of(transfer.asking, [](const Asked& asked) {
    return asked.progress != Progress::coming;
  });
}

std::optional<FetchLine::Gap> FetchLine::firstGap(const Transfer& transfer) const {
  const Got& got = transfer.got;
  if (!got.length && !transfer.asking.empty()) {
    // Only the first piece is on its way: the rest goes now, to the end, if a scene waits for it
    // and the build says that there is a rest. A host that has not yet answered a piece as a piece
    // may send the whole file for each.
    const auto expected = expectedLength(transfer.path);
    std::size_t asked = 0;
    for (const Asked& piece : transfer.asking) {
      asked = std::max(asked, piece.to.value_or(std::numeric_limits<std::size_t>::max()));
    }
    const bool rest = wantedNow(transfer) && host_ == Host::ranges && expected > asked;
    if (!rest) return std::nullopt;
  }
  // Walk over what is here or on its way, from the end of what came without a gap.
  std::size_t at = got.bytes.size();
  for (bool moved = true; moved;) {
    moved = false;
    if (got.length && at >= *got.length) return std::nullopt;
    if (const auto early = got.early.find(at); early != got.early.end()) {
      at += early->second.size();
      moved = true;
    }
    for (const Asked& piece : transfer.asking) {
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
  for (const auto& [from, bytes] : got.early) closer(from);
  for (const Asked& piece : transfer.asking) closer(piece.from);
  return Gap{at, to};
}

void FetchLine::ask(Transfer& transfer, std::size_t from, std::optional<std::size_t> to,
                    double delay) {
  const bool checked = !device_.checkedOnItsWay || device_.checkedOnItsWay();
  const Asked& piece = transfer.asking.emplace_back(
      Asked{++lastNumber_, from, to, wantedNow(transfer), device_.now() + delay, checked});
  wakeUp(transfer);
  const auto length = transfer.got.length;
  std::optional<std::size_t> size;
  if (to) size = *to - from;
  std::optional<std::size_t> coming = size;
  if (!to && length && *length > from) coming = *length - from;
  // Where nothing has told it yet, as the build gives it: the rest of a file asked for before its
  // first piece is in may bring no byte until the site's worker has all of it.
  const auto expected = expectedLength(transfer.path);
  if (!to && !length && expected > from) coming = *expected - from;
  const auto lineRate = rate_.secondsPerByte();
  const double perByte = lineRate ? *lineRate * kSlack : kFirstSecondsPerByte;
  device_.send(piece.number, {.path = transfer.path,
                              .from = from,
                              .size = size,
                              .coming = coming,
                              .waited = piece.waited,
                              .delay = delay,
                              .patience = kPatience,
                              .secondsPerByte = perByte,
                              .fresh = transfer.ofNoBuild > 0});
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
  const bool whole = host_ > Host::ranges;
  for (const Transfer& transfer : transfers_) {
    busy -= static_cast<std::size_t>(std::ranges::count_if(
        transfer.asking, [](const Asked& asked) { return asked.progress == Progress::nearlyIn; }));
  }
  const std::size_t atOnce = std::min(whole ? 1 : engine::kAheadAtOnce, busy + room);
  for (Transfer* next : ranked) {
    Transfer& transfer = *next;
    if (std::holds_alternative<Paused>(transfer.state)) continue;
    if (whole || transfer.ofNoBuild > 0) {
      if (busy >= atOnce) return;
      // On its way, or here and waiting for the build's list to be checked.
      if (!transfer.asking.empty() || std::holds_alternative<Checking>(transfer.state)) continue;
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
    return !wantedNow(transfer) && std::holds_alternative<Coming>(transfer.state) &&
           transfer.asking.empty();
  };
  for (Transfer& transfer : transfers_) {
    if (wantedNow(transfer) || transfer.ofNoBuild > 0 || finishes(transfer) ||
        transfer.asking.empty()) {
      continue;
    }
    // What would come first: more than has come of this one, which broken off comes again.
    std::size_t before = 0;
    for (const Transfer& other : transfers_) {
      if (waiting(other) && other.rank < transfer.rank) {
        before += expectedLength(other.path).value_or(kLeastPiece);
      }
    }
    if (before > 0 && before > comeOf(transfer)) breakOff(transfer);
  }
}

std::size_t FetchLine::comeOf(const Transfer& transfer) const {
  const auto perByte = rate_.secondsPerByte().value_or(kFirstSecondsPerByte);
  const double now = device_.now();
  double bytes = 0;
  for (const Asked& asked : transfer.asking) bytes += std::max(now - asked.sent, 0.0) / perByte;
  return static_cast<std::size_t>(bytes);
}

std::optional<std::pair<FetchLine::At, FetchLine::Asked>> FetchLine::answering(int number) {
  for (auto transfer = transfers_.begin(); transfer != transfers_.end(); ++transfer) {
    auto& asking = transfer->asking;
    const auto piece = std::ranges::find(asking, number, &Asked::number);
    if (piece == asking.end()) continue;
    const Asked taken = *piece;
    asking.erase(piece);
    return std::pair(transfer, taken);
  }
  return std::nullopt;
}

void FetchLine::Got::add(const Asked& asked, std::string more) {
  const auto append = [&](std::size_t from, const std::string& piece) {
    const std::size_t end = from + piece.size();
    if (end > bytes.size()) bytes.append(piece, bytes.size() - from);
  };
  ++answers;
  unchecked = unchecked || !asked.checked;
  if (asked.from > bytes.size()) {
    early[asked.from] = std::move(more);
    return;
  }
  append(asked.from, more);
  for (auto next = early.begin(); next != early.end() && next->first <= bytes.size();) {
    append(next->first, next->second);
    next = early.erase(next);
  }
}

void FetchLine::learnRate(const Asked& asked, std::size_t bytes) {
  double busyFrom = asked.sent;
  const double now = device_.now();
  for (const Transfer& transfer : transfers_) {
    for (const Asked& other : transfer.asking) {
      if (other.sent <= now) busyFrom = std::min(busyFrom, other.sent);
    }
  }
  rate_.answered(busyFrom, now, bytes);
}

std::size_t FetchLine::pieceAhead() const {
  const auto perByte = rate_.secondsPerByte();
  if (!perByte) return kPieceSize;
  const double bytes = kPieceSeconds / *perByte;
  if (bytes >= static_cast<double>(kPieceSize)) return kPieceSize;
  return std::max(static_cast<std::size_t>(bytes), kLeastPiece);
}

void FetchLine::learnHost(Host kind) {
  host_ = std::max(host_, kind);
}

void FetchLine::answered(int number, Answer answer) {
  const auto found = answering(number);
  if (!found) return;
  const At at = found->first;
  const Asked asked = found->second;
  std::visit([&](auto& one) { take(at, asked, std::move(one)); }, answer);
}

void FetchLine::take(At at, const Asked& asked, PieceOfIt piece) {
  Transfer& transfer = *at;
  learnHost(Host::ranges);
  learnRate(asked, piece.bytes.size());
  for (Transfer& other : transfers_) wakeUp(other);  // The network is back.
  pausedTries_ = 0;
  transfer.tries = 0;
  transfer.trouble.clear();
  transfer.got.length = piece.length;
  transfer.got.add(asked, std::move(piece.bytes));
  if (transfer.got.whole()) complete(at);
  sayTrouble();
  pump();
}

void FetchLine::take(At at, const Asked& asked, AllOfIt all) {
  Transfer& transfer = *at;
  // A changed file, or one whose earlier piece never went through the site's worker, says nothing
  // of the host.
  const bool piece = asked.from > 0 || asked.to;
  if (piece && all.how == Whole::asSent) learnHost(Host::noRanges);
  if (piece && all.how == Whole::inPlaceOfAPiece) learnHost(Host::unusablePieces);
  learnRate(asked, all.bytes.size());
  for (Transfer& other : transfers_) wakeUp(other);  // The network is back.
  pausedTries_ = 0;
  transfer.tries = 0;
  transfer.trouble.clear();
  // What else is on its way is for nobody.
  breakOff(transfer);
  const std::size_t length = all.bytes.size();
  transfer.got = {
      .bytes = std::move(all.bytes), .length = length, .answers = 1, .unchecked = !asked.checked};
  complete(at);
  sayTrouble();
  pump();
}

void FetchLine::take(At at, const Asked& asked, NoneOfIt none) {
  Transfer& transfer = *at;
  const int status = none.status;
  if (status == 416 && asked.from > 0) {  // Shorter than it was: another build's file by now.
    if (!askForWholeAgain(transfer)) giveUp(at, givenUpFor(transfer.path, status));
    sayTrouble();
    pump();
    return;
  }
  if (status == kOfNoBuild) {  // A deploy under way, or the host's page in the file's place.
    if (!askForWholeAgain(transfer)) return giveUp(at, notTheGames(transfer.path));
    if (wantedNow(transfer)) transfer.trouble = kBeingUpdated;
    sayTrouble();
    pump();
    return;
  }
  if (status == kPieceOfNoLength) {  // Its ranges are of no use: the file comes whole, from 0.
    learnHost(Host::unusablePieces);
    startOver(transfer);
    pump();
    return;
  }
  if (!line::passes(status)) {
    giveUp(at, givenUpFor(transfer.path, status));
    return;
  }
  troubled(transfer, asked,
           status == 0 ? std::string()
                       : "The server could not send " + transfer.path + ": it answers " +
                             std::to_string(status) + ". Trying again…");
}

void FetchLine::complete(At at) {
  Transfer& transfer = *at;
  transfer.got.bytes.resize(*transfer.got.length);
  switch (verdictOn(transfer)) {
    case Verdict::give: return give(at);
    case Verdict::awaitList: {
      const auto* checking = std::get_if<Checking>(&transfer.state);
      return awaitList(transfer, checking && checking->foundOfNoBuild);
    }
    case Verdict::listAgain: return awaitList(transfer, true);
    case Verdict::askForWhole:
      if (!askForWholeAgain(transfer)) giveUp(at, notTheGames(transfer.path));
      return;
  }
}

FetchLine::Verdict FetchLine::verdictOn(const Transfer& transfer) const {
  const bool doubted = transfer.got.joinedUnchecked() || transfer.ofNoBuild > 0;
  if (!device_.askForBuild || unlisted_ || !doubted) return Verdict::give;
  if (builds_.empty() || listing_) return Verdict::awaitList;
  if (ofABuild(transfer)) return Verdict::give;
  // Of no build listed so far: once more against the list as the site gives it now, as a deploy
  // may have listed its build meanwhile.
  const auto* checking = std::get_if<Checking>(&transfer.state);
  return checking && checking->foundOfNoBuild ? Verdict::askForWhole : Verdict::listAgain;
}

void FetchLine::give(At at) {
  Transfer done = std::move(*at);
  transfers_.erase(at);
  breakOff(done);
  done.file->arrive(std::move(done.got.bytes));
}

void FetchLine::pause(Transfer& transfer) {
  transfer.state = Paused{};
  if (waking_) return;
  waking_ = true;
  device_.wakeIn(wakeAfter(++pausedTries_));
}

void FetchLine::wakeUp(Transfer& transfer) {
  if (std::holds_alternative<Paused>(transfer.state)) transfer.state = Coming{};
}

void FetchLine::awaitList(Transfer& transfer, bool foundOfNoBuild) {
  transfer.state = Checking{.foundOfNoBuild = foundOfNoBuild};
  if (listing_) return;
  listing_ = true;
  device_.askForBuild();
}

bool FetchLine::ofABuild(const Transfer& transfer) const {
  const std::string hash = sha256(transfer.got.bytes).substr(0, 16);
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
  transfer.got = {};
  breakOff(transfer);
}

void FetchLine::breakOff(Transfer& transfer) {
  for (const Asked& asked : std::exchange(transfer.asking, {})) device_.drop(asked.number);
}

bool FetchLine::askForWholeAgain(Transfer& transfer) {
  // What was joined of pieces is asked for whole at once; a whole waits for the deploy.
  const auto times = static_cast<std::size_t>(transfer.ofNoBuild);
  if (times > kDeploy.size()) return false;  // The deploy has had its time.
  ++transfer.ofNoBuild;
  startOver(transfer);
  transfer.state = Coming{};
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
    if (std::holds_alternative<Checking>(transfer.state)) checking.push_back(transfer.path);
  }
  for (const std::string& path : checking) {
    const auto found = std::ranges::find(transfers_, path, &Transfer::path);
    if (found != transfers_.end() && std::holds_alternative<Checking>(found->state)) {
      complete(found);
    }
  }
  // What waited went as it came; but the trouble of a moment stops no later check.
  if (forNow) unlisted_ = false;
  sayTrouble();
  pump();
}

void FetchLine::giveUp(At transfer, const std::string& why) {
  breakOff(*transfer);
  const auto file = std::move(transfer->file);
  transfers_.erase(transfer);
  file->fail(why);
  sayTrouble();
  pump();
}

FetchLine::Asked* FetchLine::onItsWay(int number) {
  for (Transfer& transfer : transfers_) {
    const auto piece = std::ranges::find(transfer.asking, number, &Asked::number);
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
  Asked* asked = onItsWay(number);
  if (!asked || asked->progress == Progress::nearlyIn) return;
  asked->progress = Progress::nearlyIn;
  if (!asked->waited) pump();
}

void FetchLine::mostlyIn(int number) {
  Asked* asked = onItsWay(number);
  if (asked && asked->progress == Progress::coming) asked->progress = Progress::mostlyIn;
}

void FetchLine::troubled(Transfer& transfer, const Asked& asked, const std::string& words) {
  ++transfer.tries;
  if (wantedNow(transfer)) {  // The scene waits for it all the same.
    transfer.trouble =
        words.empty() ? "Waiting for the network: the game goes on once it is back." : words;
    // After each time in a row, from the first.
    ask(transfer, asked.from, asked.to, line::againAfter(transfer.tries - 1));
  } else {  // It is paused, silent unless the server said why.
    transfer.trouble = words;
    pause(transfer);
  }
  sayTrouble();
  pump();
}

void FetchLine::wake() {
  waking_ = false;
  for (Transfer& transfer : transfers_) wakeUp(transfer);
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

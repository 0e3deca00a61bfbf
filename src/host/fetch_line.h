#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/device.h"
#include "host/line_rate.h"
#include "host/line_rules.h"

namespace isles::host {

/// Files that come from far away over one line, which the game shares out: what a scene waits for
/// goes first, whole, and the rest comes ahead of need by the plan's rank, in pieces sized to the
/// line's rate where the host answers pieces, else whole and one at a time. Nothing comes twice, no
/// request waits without an end, a server's passing trouble is waited out, and no file is given
/// joined of two builds. Its words are in docs/glossary.md; its rules, in docs/architecture.md.
class FetchLine {
 public:
  using Need = engine::Need;
  /// The files of a build, by path, each with the first 16 hex digits of its SHA-256.
  using Build = std::map<std::string, std::string>;
  /// The lengths of files, by path.
  using Lengths = std::map<std::string, std::size_t>;
  struct Request {
    std::string path;
    std::size_t from = 0;
    std::optional<std::size_t> size;  ///< To the end if none: the whole file, from 0.
    /// The bytes that it should bring, as far as the file's length is known: none if it is not.
    /// A request to the end may come only once its answer has all come, as the site's worker holds
    /// a file's last piece until the whole file has been checked, and is given time for them.
    std::optional<std::size_t> coming;
    bool waited = false;  ///< Whether a scene waits for it.
    double delay = 0;     ///< Seconds to wait before it is sent: it is asked again.
    /// Seconds that it may go without a byte before it is given up, and for each byte still to
    /// come, as far as its answer or its size tells, this many more.
    double patience = 0;
    double secondsPerByte = 0;
    /// Past any copy that the browser keeps: what came before was no build's.
    bool fresh = false;
  };
  /// What the line needs of the device that sends its requests.
  struct Device {
    /// Sends a request, whose answer comes back with its number.
    std::function<void(int number, const Request& request)> send;
    /// Breaks off request `number`, which is answered no more.
    std::function<void(int number)> drop;
    /// Calls wake() after `seconds`.
    std::function<void(double seconds)> wakeIn;
    /// What the player is to know of the line's trouble; empty once all is well.
    std::function<void(const std::string& words)> say;
    /// Seconds, from any start.
    std::function<double()> now;
    /// Whether what is sent now is checked on its way against the build, as the site's worker
    /// does. None: it always is.
    std::function<bool()> checkedOnItsWay;
    /// Asks for the site's list of its build's files, which comes to listed().
    std::function<void()> askForBuild;
  };

  /// The largest piece of a file ahead of need.
  static constexpr std::size_t kPieceSize = 64 * 1024;
  /// The least: a smaller one would spend more of the line on its round trip than on its bytes.
  static constexpr std::size_t kLeastPiece = 12 * 1024;
  /// The status that a piece which came without the file's length is answered with: 206, its own
  /// (line::kPieceOfNoLength).
  static constexpr int kPieceOfNoLength = line::kPieceOfNoLength;
  /// The status that a whole file which the page found to be of no build of its own is answered
  /// with (line::kOfNoBuild).
  static constexpr int kOfNoBuild = line::kOfNoBuild;
  /// As many as a browser sends to one server at once: one more would wait unseen, and run out
  /// its patience before it had begun.
  static constexpr std::size_t kRequestsAtOnce = 6;
  /// What may still be to come of a whole file ahead for it to go on to its end when a scene waits
  /// (mostlyIn), in seconds of the line at its answer's own rate: half of the second that a screen
  /// is allowed beyond the time that its own bytes take.
  static constexpr double kFinishing = line::kFinishing;
  /// Seconds of the line that each piece ahead of need takes at most, by the line's rate: the
  /// pieces on the line at once hold a scene that starts to wait no longer than kFinishing.
  static constexpr double kPieceSeconds = kFinishing / engine::kAheadAtOnce;
  /// What a request may go without a byte, however few it asks for.
  static constexpr double kPatience = line::kPatience;
  /// How many times longer than the line's rate says that a request may take.
  static constexpr double kSlack = line::kSlack;
  /// The rate that the line is taken to have until it has shown its own: 100 kbit/s.
  static constexpr double kFirstSecondsPerByte = line::kFirstSecondsPerByte;

  explicit FetchLine(Device device) : device_(std::move(device)) {}

  void fetch(const std::string& path, std::shared_ptr<engine::PendingFile> file, Need need);
  /// From now on a scene waits for the file `path`, if it is on its way.
  void raise(const std::string& path);
  /// The lengths of the build's files that are longer than the least piece, as the build gives
  /// them: a file that a scene comes to wait for while only its first piece is on its way has its
  /// rest asked for then, where the host has shown that it answers pieces, rather than once that
  /// piece has told its length. A file of another build by now is found so by its answers.
  void expectLengths(Lengths lengths) { expected_ = std::move(lengths); }
  /// From now on the files ahead of need take the line in the order of the first of these that
  /// begins their paths, and those that none begins after them, each in the order it was asked for.
  void rank(std::vector<std::string> prefixes);

  /// How a whole file came where a piece was asked for, numbered as the line's rules list the
  /// answers, which the device's page numbers them by too.
  enum class Whole : int {
    asSent = line::answerNumber("whole"),  ///< The server sends whole files only.
    /// The site's worker gave it, fetched and checked, as the server's piece would not do.
    inPlaceOfAPiece = line::answerNumber("wholeInPlaceOfAPiece"),
    /// The server sent it for a piece that carried what it said of the file with an earlier one:
    /// the file has changed since, which says nothing of the host's ranges.
    changed = line::answerNumber("changed"),
    /// The site's worker gave it, fetched and checked, as an earlier piece never went through it
    /// (cut on its way, or sent before the worker began anew): it says nothing of the host's
    /// ranges.
    missed = line::answerNumber("missed"),
  };
  /// Just the piece that was asked for, from its start on, with the file's whole length.
  struct PieceOfIt {
    std::string bytes;
    std::size_t length = 0;
  };
  /// The whole file, whatever was asked.
  struct AllOfIt {
    std::string bytes;
    Whole how = Whole::asSent;
  };
  /// No bytes: the server's error `status`; 0 if there was no answer at all, for want of a network
  /// or of patience, kPieceOfNoLength for a piece whose answer does not say the file's length, and
  /// kOfNoBuild for a whole that is no build's: asked for again for as long as a deploy takes, and
  /// said so, and then given up.
  struct NoneOfIt {
    int status = 0;
  };
  using Answer = std::variant<PieceOfIt, AllOfIt, NoneOfIt>;
  /// The answer to request `number`; one that nobody waits for any longer is dropped.
  void answered(int number, Answer answer);
  /// Request `number`, an answer on its way, is nearly in: what is still to come of it would take
  /// the line no longer than a round trip. The next piece or file ahead is asked for then, so that
  /// the line is not idle while that request goes out; and what is nearly
  /// in goes on to its end, whatever a scene comes to wait for, as broken off it would come again
  /// from its start.
  void nearlyIn(int number);
  /// Request `number`, a whole file ahead of need on its way, is mostly in: what is still to come
  /// of it would take the line no more than kFinishing. It goes on to its end, whatever a scene
  /// comes to wait for, which waits that little longer, as broken off all that came of it would
  /// come again; but it holds its place on the line until it is nearly in.
  void mostlyIn(int number);
  /// What is paused goes on: the time to wake has come, or the network is back.
  void wake();
  /// The site's list of its build's files, as askForBuild() asked: none if it could not be had,
  /// and then what was joined is given as it came. Files are checked against every build that
  /// the site has listed, as a page without a worker may well be given another build's file whole.
  /// A site that lists no build has nothing checked again; one whose list could not be had for
  /// now (`forNow`, its server's trouble) has the next file that must be checked ask for it again.
  void listed(std::optional<Build> build, bool forNow = false);

  /// Whether the line says that it waits out a trouble, such as a network that is gone.
  bool troubled() const { return !said_.empty(); }

 private:
  /// What the line has learnt of its host's ranges, each kind after the one before: a host is
  /// taken for the last kind that it has shown.
  enum class Host {
    unknown,         ///< No piece has come as a piece yet: it may send the whole file for each.
    ranges,          ///< It answers a piece with that piece, as far as the line has seen.
    unusablePieces,  ///< It has ranges, but its pieces will not do: a file ahead comes whole.
    /// It answers a piece with the whole file: a file ahead comes whole, and gives way too.
    noRanges,
  };
  /// How far the answer to a request has come, as the device's page says.
  enum class Progress {
    coming,
    /// All but kFinishing of it: it goes on to its end whatever a scene comes to wait for, but
    /// holds its place on the line.
    mostlyIn,
    /// All but a round trip of it: it goes on to its end, and holds no place on the line.
    nearlyIn,
  };
  /// A request on its way, for the bytes from `from` to `to`, or to the end.
  struct Asked {
    int number;
    std::size_t from;
    std::optional<std::size_t> to;
    bool waited;   ///< Whether a scene waits for it.
    double sent;   ///< When it leaves, by the device's clock.
    bool checked;  ///< Whether it is checked on its way against the build.
    Progress progress = Progress::coming;
  };
  /// What has come of a file.
  struct Got {
    std::string bytes;                         ///< From its start, with no gap.
    std::map<std::size_t, std::string> early;  ///< Pieces that came before one ahead of them.
    std::optional<std::size_t> length;
    int answers = 0;         ///< How many answers `bytes` and `early` are joined of.
    bool unchecked = false;  ///< Whether one of them was not checked on its way.

    void add(const Asked& asked, std::string more);
    bool whole() const { return length && bytes.size() >= *length; }
    /// Whether it was joined of answers of which one was not checked on its way.
    bool joinedUnchecked() const { return unchecked && answers > 1; }
  };
  /// What a transfer does, each with only its own data; the moves between them are named below.
  /// Asked for, or to be as its turn comes.
  struct Coming {};
  /// Ahead of need, since a request of it had no answer: it stands where it stood, asked for
  /// nothing more, until the line wakes.
  struct Paused {};
  /// Here whole, and waiting for the site's list of its build's files to be checked against.
  struct Checking {
    /// It was found of no build that the site had listed, and waits for a list read since.
    bool foundOfNoBuild = false;
  };
  using State = std::variant<Coming, Paused, Checking>;
  struct Transfer {
    std::string path;
    std::shared_ptr<engine::PendingFile> file;
    Need need = Need::ahead;
    /// Its place in the order of the files ahead of need, which rank() gives: after all that it
    /// names, if it names none of it.
    std::size_t rank = 0;
    Got got;
    std::vector<Asked> asking;  ///< Its requests on their way.
    State state;
    int tries = 0;        ///< Requests in a row that had trouble.
    std::string trouble;  ///< What the player was told of it, until its next answer.
    /// Times in a row that what came of it was no build's: from the first on, it is asked for
    /// whole, past the browser's copies.
    int ofNoBuild = 0;
  };
  /// Bytes that are neither here nor on their way: from `from` to `to`, or to the end.
  struct Gap {
    std::size_t from;
    std::optional<std::size_t> to;
  };
  using At = std::vector<Transfer>::iterator;

  static bool wantedNow(const Transfer& transfer);
  /// Whether what is on its way of the file is nearly or mostly in: it is not broken off to give
  /// way.
  static bool finishes(const Transfer& transfer);
  std::size_t rankOf(const std::string& path) const;
  /// The first gap that may be asked for now: none while the file's length is still to come,
  /// unless a scene waits for a file that the build says is longer than what is on its way.
  std::optional<Gap> firstGap(const Transfer& transfer) const;
  void ask(Transfer& transfer, std::size_t from, std::optional<std::size_t> to, double delay = 0);
  std::size_t onTheLine() const;
  void pump();
  void pumpAhead(std::size_t onTheLine);
  /// Breaks off what comes whole ahead of need from a server without ranges: it comes again later.
  void yieldAhead();
  /// Breaks off what comes whole ahead of need that the plan ranks after files still to be asked
  /// for, unless more of it has come than they have to bring: it gives the line to them, and comes
  /// again in its turn. Nothing of it is here yet, as a whole file comes at once.
  void yieldLowered();
  /// How many bytes of the transfer's requests on their way have come, by the line's rate.
  std::size_t comeOf(const Transfer& transfer) const;
  /// The transfer that request `number` is for, and the request, taken from those on their way.
  std::optional<std::pair<At, Asked>> answering(int number);
  /// Request `number`, left on its way; null if it is not.
  Asked* onItsWay(int number);
  void take(At at, const Asked& asked, PieceOfIt piece);
  void take(At at, const Asked& asked, AllOfIt all);
  void take(At at, const Asked& asked, NoneOfIt none);
  /// The file's length as the build gives it, if it does.
  std::optional<std::size_t> expectedLength(const std::string& path) const;
  /// The transfer is here whole: it goes to its file, unless it must be checked first and is no
  /// build's.
  void complete(At at);
  /// What becomes of a transfer that is here whole.
  enum class Verdict {
    give,         ///< To its file: it is a listed build's, or nothing checks it.
    awaitList,    ///< The site's list is to come, or was never read.
    listAgain,    ///< Of no build listed so far: once more against the list as it is now.
    askForWhole,  ///< Of no build still: asked for whole again.
  };
  Verdict verdictOn(const Transfer& transfer) const;
  /// Whether the file's bytes are of a build that the site has listed, or of none that lists it.
  bool ofABuild(const Transfer& transfer) const;
  void give(At at);
  /// The moves of a transfer's state.
  void pause(Transfer& transfer);
  static void wakeUp(Transfer& transfer);
  /// Waits for the site's list, which is asked for unless it is on its way.
  void awaitList(Transfer& transfer, bool foundOfNoBuild);
  /// Forgets what came of the file and breaks off what is on its way, for it to be asked for anew.
  void startOver(Transfer& transfer);
  /// Breaks off every request of the file that is on its way.
  void breakOff(Transfer& transfer);
  /// What came was no build's: the file is asked for again, whole, unless a deploy has had its
  /// time, when it is not and false is given.
  bool askForWholeAgain(Transfer& transfer);
  void giveUp(At at, const std::string& why);
  /// The line's trouble with the transfer, which waits it out.
  void troubled(Transfer& transfer, const Asked& asked, const std::string& words);
  /// Learns the line's rate from an answer of `bytes` to `asked`, now taken from those on their
  /// way, which held the line since it was sent or since the first still on it was.
  void learnRate(const Asked& asked, std::size_t bytes);
  /// How many bytes a piece ahead of need asks for: kPieceSeconds of the line, within kLeastPiece
  /// and kPieceSize; kPieceSize until the line has shown its rate.
  std::size_t pieceAhead() const;
  /// The host has shown itself to be of `kind`, or of one that comes after it.
  void learnHost(Host kind);
  /// Says the first trouble that is not over, or that all is well.
  void sayTrouble();

  Device device_;
  std::vector<std::string> ranks_;
  std::vector<Transfer> transfers_;  ///< In the order of fetching.
  int lastNumber_ = 0;
  Host host_ = Host::unknown;  ///< As its answers so far have shown it.
  LineRate rate_;
  Lengths expected_;     ///< As the build gives them.
  bool waking_ = false;  ///< Whether a wake is due.
  int pausedTries_ = 0;  ///< Wakes in a row that found the line still troubled.
  std::string said_;
  std::vector<Build> builds_;  ///< That the site has listed.
  bool listing_ = false;       ///< Whether the site's list has been asked for and is to come.
  bool unlisted_ = false;      ///< Whether the site has listed no build: then nothing is checked.
};

}  // namespace isles::host

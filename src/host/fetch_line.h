#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device.h"
#include "host/line_rules.h"

namespace isles::host {

/// Files that come from far away over one line, which the game shares out. A file that a scene
/// waits for is asked for whole at once. The others come a piece at a time, a few pieces at once,
/// and only while no file that a scene waits for is on its way: so a file that is wanted now waits
/// for no more than the few pieces already on the line, and the rest goes on afterwards from where
/// it stood, never fetched twice. Each piece is sized to the line's rate, as all its answers
/// together have shown it, so that those on the line hold it for no more than half a second. The
/// pieces go to the files by their rank, which the game gives by how soon it may want them, and
/// else in the order they were asked for: the first takes them all once its length is known, which
/// its first piece tells, or for a file that a scene waits for, the build (expectLengths). A server
/// that answers a piece with the whole file has no ranges: from then on a file ahead comes whole,
/// one at a time (the next asked for as the one before is nearly in), and is dropped, unless it is
/// nearly in, when a scene waits for another, to be asked for again once the scene's files are in,
/// or when a file still to be asked for ranks before it, by a new plan or as it comes to the line
/// after one, and then takes its turn. A server whose pieces will not do (they give no length, or
/// the site's worker had to answer one with the whole file, fetched and checked) has ranges all the
/// same: from then on a file ahead comes whole, one at a time too, but goes on to its end, as it
/// would cost its host's oddness twice if broken off.
///
/// A file has one request at a time for any of its bytes: one that is raised keeps what is on its
/// way, waited for from then on, and one broken off is broken off before its bytes are asked for
/// again, and its answer, if it comes all the same, is nobody's.
///
/// No request waits without an end: each may go without a byte for a while that grows with the
/// bytes it asks for, at the rate that the line has shown so far, and one that is given up for it
/// is taken as having had no answer. A server's passing trouble (no answer, 5xx, 408, 429) is
/// waited out: a file that a scene waits for is asked for again after a while that grows with each
/// try, and the line says so; one ahead of need rests where it stood until the line wakes it, the
/// network is back or another answer comes. Only a file that the server does not have, or refuses
/// for good, is given up.
///
/// Nor is a file ever joined of two builds: where nothing checks the pieces on their way, a file
/// joined of them is checked against the site's list of its build's files. One that is no build's,
/// as a deploy in place leaves it where the server gives no validator, is asked for again whole,
/// past the browser's copies, and one whole that is still no build's is taken for a deploy under
/// way, which copies the list last: it is asked for again, the list with it, for about half a
/// minute, before it is given as it is, for whoever reads it to find it broken.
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
  /// What failed() is told of a piece that came without the file's length: 206, its status.
  static constexpr int kPieceOfNoLength = 206;
  /// What failed() is told of a whole file that the page found to be of no build of its own
  /// (line::kOfNoBuild).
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

  /// The answer to request `number`: `bytes` from its start on, and the file's whole length where
  /// the answer gives it. Without it the bytes are the whole file, as from a server that sends
  /// whole files only.
  void arrived(int number, std::string bytes, std::optional<std::size_t> length);
  /// The whole file, which the site's worker fetched and checked in the place of request `number`,
  /// a piece: the server's answer to it would not do.
  void arrivedInstead(int number, std::string bytes);
  /// The whole file, which the site's worker fetched and checked in the place of request `number`,
  /// a piece, as an earlier piece of the file never passed it (cut on its way, or sent before the
  /// worker began anew): it says nothing of the host's ranges.
  void arrivedForAMissedPiece(int number, std::string bytes);
  /// The whole file, which the server sent for request `number`, a piece that carried what the
  /// server said of the file with an earlier one: the file has changed on the server since, which
  /// says nothing of the host's ranges.
  void arrivedChanged(int number, std::string bytes);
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
  /// The server answered request `number` with an error `status`; 0 if there was no answer at all,
  /// for want of a network or of patience, kPieceOfNoLength for a piece whose answer does not
  /// say the file's length, as a server of unknown lengths gives it, and kOfNoBuild for a whole
  /// that is no build's: asked for again for as long as a deploy takes, and said so, and then
  /// given up.
  void failed(int number, int status);
  /// What rests goes on: the time to wake has come, or the network is back.
  void wake();
  /// The site's list of its build's files, as askForBuild() asked: none if it could not be had,
  /// and then what was joined is given as it came. Files are checked against every build that
  /// the site has listed, as a page without a worker may well be given another build's file whole.
  /// A site that lists no build has nothing checked again; one whose list could not be had for
  /// now (`forNow`, its server's trouble) has the next file that must be checked ask for it again.
  void listed(std::optional<Build> build, bool forNow = false);

  /// Whether the server has shown that it answers a piece with the whole file.
  bool rangesIgnored() const { return host_ == Host::noRanges; }
  /// Whether the server's pieces have shown that they will not do, though it has ranges.
  bool piecesUnusable() const { return host_ == Host::unusablePieces; }
  /// Whether the line says that it waits out a trouble, such as a network that is gone.
  bool troubled() const { return !said_.empty(); }

 private:
  /// What the line has learnt of its host's ranges, each kind after the one before: a host is
  /// taken for the last kind that it has shown.
  enum class Host {
    ranges,          ///< It answers a piece with that piece, as far as the line has seen.
    unusablePieces,  ///< It has ranges, but its pieces will not do: a file ahead comes whole.
    /// It answers a piece with the whole file: a file ahead comes whole, and gives way too.
    noRanges,
  };
  /// A request on its way, for the bytes from `from` to `to`, or to the end.
  struct Piece {
    int number;
    std::size_t from;
    std::optional<std::size_t> to;
    bool waited;            ///< Whether a scene waits for it.
    double sent;            ///< When it leaves, by the device's clock.
    bool checked;           ///< Whether it is checked on its way against the build.
    bool nearlyIn = false;  ///< Whether all but a round trip of it has come.
    bool mostlyIn = false;  ///< Whether all but kFinishing of it has come.
  };
  struct Transfer {
    std::string path;
    std::shared_ptr<engine::PendingFile> file;
    Need need = Need::ahead;
    /// Its place in the order of the files ahead of need, which rank() gives: after all that it
    /// names, if it names none of it.
    std::size_t rank = 0;
    std::string bytes;                         ///< From its start, with no gap.
    std::map<std::size_t, std::string> early;  ///< Pieces that came before one ahead of them.
    std::optional<std::size_t> length;
    std::vector<Piece> asking;
    bool resting = false;    ///< Since a request ahead of need had no answer.
    int tries = 0;           ///< Requests in a row that had trouble.
    std::string trouble;     ///< What the player was told of it, until its next answer.
    int answers = 0;         ///< How many answers `bytes` and `early` are joined of.
    bool unchecked = false;  ///< Whether one of them was not checked on its way.
    bool whole = false;      ///< Asked for whole, once what came was no build's.
    int noBuild = 0;         ///< Times in a row that what came whole was no build's.
    bool checking = false;   ///< Here, and waiting for the build's list to be checked.
    bool relisted = false;   ///< Checked against the list asked for since it was no build's.
  };
  /// Bytes that are neither here nor on their way: from `from` to `to`, or to the end.
  struct Gap {
    std::size_t from;
    std::optional<std::size_t> to;
  };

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
  /// Breaks off what comes whole ahead of need that the plan ranks after a file still to be asked
  /// for: it gives the line to that one, and comes again in its turn. Nothing of it is here
  /// yet, as a whole file comes at once.
  void yieldLowered();
  /// How a whole file came where a piece was asked for.
  enum class Whole {
    asSent,           ///< The server sends whole files only.
    inPlaceOfAPiece,  ///< The site's worker gave it, as the server's piece would not do.
    changed,          ///< The file changed on the server since an earlier piece.
    missed,           ///< The site's worker gave it, as an earlier piece never passed it.
  };
  void arrive(int number, std::string bytes, std::optional<std::size_t> length, Whole whole);
  /// The transfer that request `number` is for, and the request, taken from those on their way.
  std::optional<std::pair<std::vector<Transfer>::iterator, Piece>> answering(int number);
  /// Request `number`, left on its way; null if it is not.
  Piece* onItsWay(int number);
  /// The file's length as the build gives it, if it does.
  std::optional<std::size_t> expectedLength(const std::string& path) const;
  void give(Transfer& transfer, const Piece& piece, std::string bytes);
  /// The transfer is here: it goes to its file, unless it must be checked and is no build's.
  void complete(std::vector<Transfer>::iterator transfer);
  /// Whether the file's bytes are of a build that the site has listed, or of none that lists it.
  bool ofABuild(const Transfer& transfer) const;
  /// Forgets what came of the file and breaks off what is on its way, for it to be asked for anew.
  void startOver(Transfer& transfer);
  /// Breaks off every request of the file that is on its way.
  void breakOff(Transfer& transfer);
  /// What came was no build's: the file is asked for again, whole, unless a deploy has had its
  /// time, and then it goes to its file as it is.
  bool noBuild(Transfer& transfer);
  void giveUp(std::vector<Transfer>::iterator transfer, const std::string& why);
  /// The line's trouble with the transfer, which waits it out.
  void troubled(Transfer& transfer, const Piece& piece, const std::string& words);
  void learnRate(const Piece& piece, std::size_t bytes);
  /// Learns the line's own rate from an answer of `bytes` to `piece`, now taken from those on
  /// their way: the bytes of all answers over the time that the line had requests on it, however
  /// many shared it.
  void learnLineRate(const Piece& piece, std::size_t bytes);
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
  Host host_ = Host::ranges;  ///< As its answers so far have shown it.
  /// What one request takes a byte, as the answers so far have shown it.
  std::optional<double> secondsPerByte_;
  /// The bytes that the line's recent answers brought, and the seconds that it had requests on
  /// it for them, each counted less the further back it lies: their ratio is the line's rate.
  double lineBytes_ = 0;
  double lineSeconds_ = 0;
  std::optional<double> lastAnswer_;  ///< When the line's last answer came.
  bool piecesShown_ = false;          ///< Whether a piece has come as a piece, with its length.
  Lengths expected_;                  ///< As the build gives them.
  bool waking_ = false;               ///< Whether a wake is due.
  int restingTries_ = 0;              ///< Wakes in a row that found the line still troubled.
  std::string said_;
  std::vector<Build> builds_;  ///< That the site has listed.
  bool listing_ = false;       ///< Whether the site's list has been asked for and is to come.
  bool unlisted_ = false;      ///< Whether the site has listed no build: then nothing is checked.
};

}  // namespace isles::host

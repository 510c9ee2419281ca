// JLINK: creates, links and unlinks JLink drives, or lists them.
#include <string>
#include <vector>

#include "outside/amiga/amiga_path.h"
#include "outside/janus/jlink_drive.h"
#include "outside/janus/report.h"
#include "outside/janus/tail_words.h"
#include "outside/janus/utilities.h"
#include "pcside/dos/dos.h"
#include "pcside/machine.h"

namespace janus {
namespace {

constexpr const char* kName = "JLINK";
constexpr const char* kUsage = "Usage: JLINK [D:|E:|F:|G: [AmigaDrive:path/file] [/C[:KB]|/R|/U]]";

enum class Action { Link, LinkReadOnly, Create, Unlink };

// Gives the letter in upper case, so "e:" becomes 'E', or 0 for anything but D: to G:.
char driveLetter(const std::string& word) {
  if (word.size() != 2 || word[1] != ':') return 0;
  char c = word[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return (c >= 'D' && c <= 'G') ? c : 0;
}

// "/C" or "/C:160"; nothing else counts as a size.
uint64_t createKilobytes(const std::string& option) {
  if (option == "/C") return kDefaultJLinkKilobytes;
  // The caller lets through only "/C" or texts that begin with "/C:", so there are always three
  // characters to skip. "/C:160" leaves "160".
  std::string digits = option.substr(3);
  // Six digits at most keep stoull from overflowing. The 0 for a malformed size is refused by
  // actionOf together with a typed 0.
  if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoull(digits);
}

void listDrives() {
  bool any = false;
  for (int i = 0; i < pcside::kDriveCount; ++i) {
    const pcside::DriveSlot& slot = pcside::machine().drives[i];
    if (slot.kind != pcside::DriveKind::JLink) continue;
    if (!any) reportLine("JLink drives:");
    any = true;
    std::string where = amiga::amigaPathOfHost(slot.hostPath);
    // The suffix is hidden in the list: "Work:pc/disk.drive" is shown as "Work:pc/disk". A text
    // that is nothing but ".drive" stays as it is.
    if (where.size() > 6 && where.compare(where.size() - 6, 6, ".drive") == 0) where.resize(where.size() - 6);
    if (where.empty()) where = "(a folder outside the Amiga volumes)";
    std::string line = "  ";
    line += static_cast<char>('A' + i);
    line += ":  " + where + "  " + std::to_string(slot.sizeBytes / 1024) + "K  " +
            (slot.readOnly ? "read-only" : "read/write");
    reportLine(line);
  }
  if (!any) reportLine("JLINK: no JLink drives are linked");
}

// What the command line asks for.
struct Request {
  Action action = Action::Link;
  char letter = 0;        // D to G
  std::string amigaPath;  // may be empty for an unlink
  uint64_t kilobytes = 0; // of a drive to create
};

// Allows one option at most and links read/write when there is none. The size is stored only for
// /C. The function ends in a call to fail without a return, so it depends on fail never coming
// back.
Action actionOf(const std::vector<std::string>& options, uint64_t& kilobytes) {
  if (options.size() > 1) fail(kName, "Give only one of /C, /R and /U. " + std::string(kUsage));
  if (options.empty()) return Action::Link;
  const std::string& option = options[0];
  if (option == "/R") return Action::LinkReadOnly;
  if (option == "/U") return Action::Unlink;
  if (option == "/C" || option.rfind("/C:", 0) == 0) {
    kilobytes = createKilobytes(option);
    if (kilobytes == 0 || kilobytes > kLargestJLinkKilobytes)
      fail(kName, "The size must be 1 to " + std::to_string(kLargestJLinkKilobytes) + " kilobytes (/C:KB)");
    return Action::Create;
  }
  fail(kName, "Unknown option " + option + ". " + kUsage);
}

// Options are judged before the words, so a bad option is reported even when the drive is wrong
// too. An unlink takes one or two words, the other actions exactly two.
Request parseRequest(const TailWords& t) {
  Request r;
  r.action = actionOf(t.options, r.kilobytes);
  if (t.words.empty()) fail(kName, kUsage);
  r.letter = driveLetter(t.words[0]);
  if (!r.letter) fail(kName, "The JLink drive must be D:, E:, F: or G:");
  bool pathOptional = r.action == Action::Unlink;
  if (t.words.size() > 2 || (t.words.size() < 2 && !pathOptional)) fail(kName, kUsage);
  if (t.words.size() == 2) r.amigaPath = t.words[1];
  return r;
}

void unlinkAsked(const Request& r) {
  std::string drive = std::string(1, r.letter) + ":";
  if (!r.amigaPath.empty()) {
    // The named file must be the one linked there, so a slip of the
    // letter does not unlink another drive.
    amiga::AmigaPath where;
    std::string error = amiga::resolvePath(r.amigaPath, amiga::PathRule::MustExist, where);
    JLinkDrive named;
    if (error.empty()) error = openJLinkDrive(where, named);
    if (!error.empty()) fail(kName, error);
    // A drive that isn't linked at all is let through, so that unlinkDrive below decides what to
    // answer.
    if (pcside::dos::isLinkedDrive(r.letter - 'A') && !linkedTo(r.letter, named))
      fail(kName, drive + " is not linked to " + named.amigaPath);
  }
  std::string error = unlinkDrive(r.letter);
  if (!error.empty()) fail(kName, error);
  reportLine("JLINK: " + drive + " unlinked");
}

// The order is path, drive letter, file, link. A drive letter in use is found before /C creates
// anything, and the link is made only from a drive file that was created or opened without error.
void linkAsked(const Request& r) {
  std::string drive = std::string(1, r.letter) + ":";
  amiga::AmigaPath where;
  // Only /C may name a file that doesn't exist yet.
  std::string error = amiga::resolvePath(
      r.amigaPath, r.action == Action::Create ? amiga::PathRule::MayBeMissing : amiga::PathRule::MustExist, where);
  if (!error.empty()) fail(kName, error);
  int index = r.letter - 'A';
  if (pcside::dos::driveExists(index)) {
    // Refused before anything is made on the Amiga side.
    fail(kName, drive + (pcside::dos::isLinkedDrive(index) ? " is already linked; unlink it first (/U)"
                                                         : " is a drive of its own"));
  }
  JLinkDrive made;
  if (r.action == Action::Create) {
    // Kilobytes become bytes here: 160 gives 163840. The size was already limited in actionOf.
    error = createJLinkDrive(where, r.kilobytes * 1024, made);
  } else {
    error = openJLinkDrive(where, made);
  }
  if (!error.empty()) fail(kName, error);
  bool readOnly = r.action == Action::LinkReadOnly;
  error = linkDrive(r.letter, made, readOnly);
  if (!error.empty()) fail(kName, error);
  // Taken from the drive file itself and not from the request, which holds a size only for /C.
  std::string size = std::to_string(made.sizeBytes / 1024) + "K";
  if (r.action == Action::Create)
    reportLine("JLINK: " + made.amigaPath + " created (" + size + ") and linked as " + drive);
  else
    reportLine("JLINK: " + made.amigaPath + " (" + size + ") linked as " + drive +
               (readOnly ? " read-only" : ""));
}

}  // namespace

// Only an empty command line lists the drives. An option alone, such as "/U", goes on to
// parseRequest and ends in the usage text.
void jlink(const std::string& tail) {
  TailWords t = splitTail(tail);
  if (t.words.empty() && t.options.empty()) return listDrives();
  Request r = parseRequest(t);
  if (r.action == Action::Unlink)
    unlinkAsked(r);
  else
    linkAsked(r);
}

}  // namespace janus

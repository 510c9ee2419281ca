// JLINK: creates, links and unlinks JLink drives, or lists them.
#include <string>

#include "outside/amiga/amiga_path.h"
#include "outside/janus/jlink_drive.h"
#include "outside/janus/report.h"
#include "outside/janus/tail_words.h"
#include "outside/janus/utilities.h"
#include "pcside/machine.h"

namespace janus {
namespace {

constexpr const char* kName = "JLINK";
constexpr const char* kUsage = "Usage: JLINK [D:|E:|F:|G: [AmigaDrive:path/file] [/C[:KB]|/R|/U]]";

enum class Action { Link, LinkReadOnly, Create, Unlink };

char driveLetter(const std::string& word) {
  if (word.size() != 2 || word[1] != ':') return 0;
  char c = word[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return (c >= 'D' && c <= 'G') ? c : 0;
}

// "/C" or "/C:160"; nothing else counts as a size.
uint64_t createKilobytes(const std::string& option) {
  if (option == "/C") return kDefaultJLinkKilobytes;
  std::string digits = option.substr(3);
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

}  // namespace

void jlink(const std::string& tail) {
  TailWords t = splitTail(tail);
  if (t.words.empty() && t.options.empty()) {
    listDrives();
    return;
  }
  Action action = Action::Link;
  uint64_t kilobytes = 0;
  if (t.options.size() > 1) fail(kName, "Give only one of /C, /R and /U. " + std::string(kUsage));
  if (t.options.size() == 1) {
    const std::string& option = t.options[0];
    if (option == "/R") {
      action = Action::LinkReadOnly;
    } else if (option == "/U") {
      action = Action::Unlink;
    } else if (option == "/C" || option.rfind("/C:", 0) == 0) {
      action = Action::Create;
      kilobytes = createKilobytes(option);
      if (kilobytes == 0 || kilobytes > kLargestJLinkKilobytes)
        fail(kName, "The size must be 1 to " + std::to_string(kLargestJLinkKilobytes) + " kilobytes (/C:KB)");
    } else {
      fail(kName, "Unknown option " + option + ". " + kUsage);
    }
  }
  if (t.words.empty()) fail(kName, kUsage);
  char letter = driveLetter(t.words[0]);
  if (!letter) fail(kName, "The JLink drive must be D:, E:, F: or G:");
  bool pathOptional = action == Action::Unlink;
  if (t.words.size() > 2 || (t.words.size() < 2 && !pathOptional)) fail(kName, kUsage);

  std::string drive = std::string(1, letter) + ":";
  if (action == Action::Unlink) {
    if (t.words.size() == 2) {
      // The named file must be the one linked there, so a slip of the
      // letter does not unlink another drive.
      amiga::AmigaPath where;
      std::string error = amiga::resolvePath(t.words[1], amiga::PathRule::MustExist, where);
      JLinkDrive named;
      if (error.empty()) error = openJLinkDrive(where, named);
      if (!error.empty()) fail(kName, error);
      const pcside::DriveSlot& slot = pcside::machine().drives[letter - 'A'];
      if (slot.kind == pcside::DriveKind::JLink && !sameFolder(slot.hostPath, named.folderHost))
        fail(kName, drive + " is not linked to " + named.amigaPath);
    }
    std::string error = unlinkDrive(letter);
    if (!error.empty()) fail(kName, error);
    reportLine("JLINK: " + drive + " unlinked");
    return;
  }

  amiga::AmigaPath where;
  std::string error = amiga::resolvePath(
      t.words[1], action == Action::Create ? amiga::PathRule::MayBeMissing : amiga::PathRule::MustExist, where);
  if (!error.empty()) fail(kName, error);
  const pcside::DriveSlot& slot = pcside::machine().drives[letter - 'A'];
  if (slot.kind != pcside::DriveKind::None) {
    // Refused before anything is made on the Amiga side.
    fail(kName, drive + (slot.kind == pcside::DriveKind::JLink ? " is already linked; unlink it first (/U)"
                                                             : " is a drive of its own"));
  }
  JLinkDrive made;
  if (action == Action::Create) {
    error = createJLinkDrive(where, kilobytes * 1024, made);
  } else {
    error = openJLinkDrive(where, made);
  }
  if (!error.empty()) fail(kName, error);
  bool readOnly = action == Action::LinkReadOnly;
  error = linkDrive(letter, made, readOnly);
  if (!error.empty()) fail(kName, error);
  std::string size = std::to_string(made.sizeBytes / 1024) + "K";
  if (action == Action::Create)
    reportLine("JLINK: " + made.amigaPath + " created (" + size + ") and linked as " + drive);
  else
    reportLine("JLINK: " + made.amigaPath + " (" + size + ") linked as " + drive +
               (readOnly ? " read-only" : ""));
}

}  // namespace janus

#include "shell/commands/drive_test.h"

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/file_handle.h"
#include "shell/boxes_key.h"

namespace varnok {
namespace {

namespace console = pcside::console;
namespace dos = pcside::dos;

constexpr uint8_t kReturn = 13;

struct DriveFacts {
  bool ready = false;
  std::string directory;  // "A:\" and the drive's current directory
  uint64_t totalBytes = 0;
  uint64_t freeBytes = 0;
};

// The null device opens through any drive that is there and ready, so an
// empty floppy drive is found out before anything else is asked of it. A
// drive that is not there at all is asked anyway and shows what DOS gives
// for it: its root and no space.
bool driveReady(char letter) {
  dos::FileHandle nul;
  return dos::openFile(std::string(1, letter) + ":\\NUL", dos::kOpenWrite, nul) != dos::kDriveNotReady;
}

DriveFacts readDrive(char letter) {
  DriveFacts facts;
  facts.ready = driveReady(letter);
  if (!facts.ready) return facts;
  const int drive = letter - 'A' + 1;
  std::string path;
  if (dos::getCurrentDirectory(drive, path) != 0) path.clear();
  facts.directory = std::string(1, letter) + ":\\" + path;
  dos::DiskSpace space{};
  if (dos::diskSpace(drive, space) == 0) {
    facts.totalBytes = space.totalBytes;
    facts.freeBytes = space.freeBytes;
  }
  return facts;
}

void writeLine(const std::string& text) {
  console::write(text);
  console::writeLine();
}

}  // namespace

std::string DriveSizeText(uint64_t bytes) {
  const uint64_t kilobytes = bytes / 1024;
  if (kilobytes <= 1024) return std::to_string(kilobytes) + "K";
  return std::to_string(kilobytes / 1024) + "MB";
}

void AskAndTestDrive(char letter) {
  const std::string drive = std::string(1, letter) + ":";
  writeLine("Check Drive " + drive + " [Y/n]?");
  const BoxKey key = ReadBoxKey();
  if (!key.is('Y') && !key.is(kReturn)) return;  // the question stays on screen

  const int questionRow = console::whereY() - 1;
  console::gotoXY(1, questionRow);
  writeLine(std::string(31, ' '));
  if (letter == 'A') console::gotoXY(1, questionRow);  // A's block starts on its question's row
  const int readingRow = console::whereY();
  writeLine("Reading Drive " + drive + " ...");
  const DriveFacts facts = readDrive(letter);
  console::gotoXY(1, readingRow);
  if (!facts.ready) {
    writeLine("[" + drive + "]   Drive NOT Ready.");
    return;
  }
  writeLine("[" + drive + "]   Current Directory: " + facts.directory);
  writeLine("         Disk Drive Size: " + DriveSizeText(facts.totalBytes));
  writeLine("   Free Disk Drive Space: " + DriveSizeText(facts.freeBytes));
}

}  // namespace varnok

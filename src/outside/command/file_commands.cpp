/*
 * Carries out the commands that take exactly one path. A shared helper checks the tail and reports
 * misuse itself, so a command only returns 1 when it refuses. DOS errors are then turned into
 * messages here or by the common error text.
 */
#include "outside/command/file_commands.h"

#include <string>

#include "outside/command/command_line.h"
#include "outside/command/dos_messages.h"
#include "outside/command/output.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/file_handle.h"

namespace command {
namespace {

namespace dos = pcside::dos;

// The one path argument of a command, or "" after a message.
bool onePath(std::string_view tail, std::string& path) {
  // Switches are refused too, as none of these commands has one. The path is set only when the
  // result is true.
  Arguments args = splitArguments(tail);
  if (args.words.empty()) {
    reportError("Required parameter missing");
    return false;
  }
  if (args.words.size() > 1 || !args.switches.empty()) {
    reportError("Too many parameters");
    return false;
  }
  path = args.words[0];
  return true;
}

}  // namespace

// Copies in pieces of up to 4096 bytes, so the file need not fit in memory. Pieces written before
// a read error stay on the output, and the result is then 1.
int typeCommand(std::string_view tail) {
  std::string path;
  if (!onePath(tail, path)) return 1;
  dos::FileHandle file;
  if (int err = dos::openFile(path, dos::kOpenRead, file)) return reportFailed(dosErrorText(err, path));
  char buffer[4096];
  int result = 0;
  for (;;) {
    size_t got = 0;
    if (int err = dos::readFile(file.get(), buffer, sizeof buffer, got)) {
      result = reportFailed(dosErrorText(err, path));
      break;
    }
    if (got == 0) break;
    std::string_view piece(buffer, got);
    size_t end = piece.find('\x1a');  // a text file ends at Ctrl-Z
    // Without a Ctrl-Z, end is npos and substr gives the whole piece; with one, the part before it
    // is written and nothing more is read.
    writeOut(piece.substr(0, end));
    if (end != std::string_view::npos) break;
  }
  return result;
}

int makeDirectoryCommand(std::string_view tail) {
  std::string path;
  if (!onePath(tail, path)) return 1;
  int err = dos::makeDirectory(path);
  // Only drive errors keep their own text; other causes share one message, as they do for RD
  // below.
  if (err == dos::kInvalidDrive || err == dos::kDriveNotReady) return reportFailed(dosErrorText(err, path));
  if (err) return reportFailed("Unable to create directory");
  return 0;
}

int removeDirectoryCommand(std::string_view tail) {
  std::string path;
  if (!onePath(tail, path)) return 1;
  int err = dos::removeDirectory(path);
  if (err == dos::kInvalidDrive || err == dos::kDriveNotReady) return reportFailed(dosErrorText(err, path));
  if (err) return reportFailed("Invalid path, not directory,\r\nor directory not empty");
  return 0;
}

}  // namespace command

/*
 * Holds the commands the interpreter runs itself and the table that finds them by name. All have
 * one signature, taking the session and the raw tail, so that the table can store plain function
 * pointers; several only pass the tail on. Lasting effects such as the echo state, the environment
 * and the wish to exit are left in the session. The result is 0 or, after a message, 1.
 */
#include "outside/command/internal_commands.h"

#include <array>
#include <cstdio>
#include <string>

#include "outside/command/command_line.h"
#include "outside/command/dir_command.h"
#include "outside/command/dir_listing.h"
#include "outside/command/dos_messages.h"
#include "outside/command/file_commands.h"
#include "outside/command/output.h"
#include "pcside/dos/dos.h"
#include "pcside/text.h"

namespace command {
namespace {

namespace dos = pcside::dos;

// "A:" or "" from an argument that is a drive alone; 0 for the current drive.
bool driveOnly(const std::string& arg, int& driveNumber) {
  // An empty argument is refused here, so callers test for it first and keep their drive number at
  // 0. "C:" gives 3.
  if (arg.size() != 2 || arg[1] != ':') return false;
  char letter = pcside::text::asciiUpper(arg)[0];
  if (letter < 'A' || letter > 'Z') return false;
  driveNumber = letter - 'A' + 1;
  return true;
}

int changeDirectory(Session&, std::string_view tail) {
  Arguments args = splitArguments(tail);
  std::string arg = args.words.empty() ? "" : args.words[0];
  if (args.words.size() > 1) return reportFailed("Too many parameters");
  int drive = 0;
  if (arg.empty() || driveOnly(arg, drive)) {
    // Without a folder: show where the drive stands.
    std::string current;
    if (int err = dos::getCurrentDirectory(drive, current)) return reportFailed(dosErrorText(err, arg));
    // Drive numbers count from 1 with 0 for the current drive, but currentDrive counts from 0,
    // hence the two ways to reach the letter.
    char letter = static_cast<char>('A' + (drive ? drive - 1 : dos::currentDrive()));
    writeOutLine(std::string(1, letter) + ":\\" + current);
    return 0;
  }
  int err = dos::changeDirectory(arg);
  if (err == dos::kInvalidDrive || err == dos::kDriveNotReady) return reportFailed(dosErrorText(err, arg));
  if (err) return reportFailed("Invalid directory");
  return 0;
}

int clearScreen(Session& session, std::string_view) {
  // The ANSI sequence that erases the display; the flag records in the session that this happened.
  screenWrite("\x1b[2J");
  session.screenCleared = true;
  return 0;
}

int dir(Session&, std::string_view tail) { return dirCommand(tail); }

int echo(Session& session, std::string_view tail) {
  // "ECHO." writes an empty line (or the text after the dot); otherwise the
  // blanks after ECHO only separate.
  if (!tail.empty() && tail[0] == '.') {
    // The dot arrives in the tail because it ends an internal command's name. Text after it is
    // written as it stands, so "ECHO.ON" prints "ON" and changes no state.
    writeOutLine(tail.substr(1));
    return 0;
  }
  size_t start = tail.find_first_not_of(" \t");
  std::string text = start == std::string_view::npos ? "" : std::string(tail.substr(start));
  // The trimmed upper-case copy serves only for comparing; the text itself is written with its
  // case and trailing blanks kept.
  std::string word = pcside::text::asciiUpper(pcside::text::trim(text));
  if (word.empty()) {
    writeOutLine(session.echo ? "ECHO is on" : "ECHO is off");
  } else if (word == "ON" || word == "OFF") {
    session.echo = word == "ON";
  } else {
    writeOutLine(text);
  }
  return 0;
}

// Only leaves a request in the session; nothing is ended here.
int exitCommand(Session& session, std::string_view) {
  session.exitRequested = true;
  return 0;
}

int makeDirectory(Session&, std::string_view tail) { return makeDirectoryCommand(tail); }
int removeDirectory(Session&, std::string_view tail) { return removeDirectoryCommand(tail); }

int path(Session& session, std::string_view tail) {
  std::string value = pcside::text::trim(tail);
  // Accepts "PATH=C:\DOS" as well as "PATH C:\DOS": the equals sign ends the command name and so
  // comes first in the tail.
  if (!value.empty() && (value[0] == '=' || value[0] == ' ')) value = pcside::text::trim(value.substr(1));
  if (value.empty()) {
    std::string current = session.environment.value("PATH");
    writeOutLine(current.empty() ? "No Path" : "PATH=" + current);
    return 0;
  }
  // A lone semicolon clears the path, as setting an empty value removes the variable. PATH then
  // reports "No Path".
  session.environment.set("PATH", value == ";" ? "" : pcside::text::asciiUpper(value));
  return 0;
}

int remark(Session&, std::string_view) { return 0; }

int set(Session& session, std::string_view tail) {
  std::string text = pcside::text::trim(tail);
  if (text.empty()) {
    for (const auto& [name, value] : session.environment.entries()) writeOutLine(name + "=" + value);
    return 0;
  }
  size_t eq = text.find('=');
  // A name alone is an error, and so is an equals sign with no name before it.
  if (eq == std::string::npos || eq == 0) return reportFailed("Syntax error");
  // The first equals sign divides, so a value may contain more of them. Blanks straight after it
  // belong to the value, and "SET X=" removes X.
  session.environment.set(pcside::text::trim(text.substr(0, eq)), text.substr(eq + 1));
  return 0;
}

int type(Session&, std::string_view tail) { return typeCommand(tail); }

int version(Session&, std::string_view) {
  char line[32];
  // The minor number always takes at least two digits: 3 and 2 show as "3.02".
  std::snprintf(line, sizeof line, "DOS Version %d.%02d", dos::versionMajor(), dos::versionMinor());
  writeOutLine();
  writeOutLine(line);
  return 0;
}

int volume(Session&, std::string_view tail) {
  Arguments args = splitArguments(tail);
  std::string arg = args.words.empty() ? "" : args.words[0];
  int drive = 0;
  // Anything but a drive alone is refused before DOS is asked for the label; no argument leaves 0,
  // the current drive.
  if (!arg.empty() && !driveOnly(arg, drive)) return reportFailed("Invalid drive");
  std::string label;
  if (int err = dos::volumeLabel(drive, label)) return reportFailed(dosErrorText(err, arg));
  writeOutLine();
  writeOutLine(volumeLine(static_cast<char>('A' + (drive ? drive - 1 : dos::currentDrive())), label));
  return 0;
}

struct Entry {
  std::string_view name;
  InternalCommand run;
};

// The array's size must match the number of entries. Too few would leave a blank name with a null
// function at the end, which an empty search name would match. Aliases such as CD and CHDIR share
// one function.
constexpr std::array<Entry, 16> kCommands{{
    {"CD", changeDirectory},  {"CHDIR", changeDirectory}, {"CLS", clearScreen},     {"DIR", dir},
    {"ECHO", echo},           {"EXIT", exitCommand},      {"MD", makeDirectory},    {"MKDIR", makeDirectory},
    {"PATH", path},           {"RD", removeDirectory},    {"RMDIR", removeDirectory}, {"REM", remark},
    {"SET", set},             {"TYPE", type},             {"VER", version},         {"VOL", volume},
}};

}  // namespace

// Compares exactly, so the name must already be in upper case; nullptr means the word is no
// internal command.
InternalCommand findInternal(std::string_view upperName) {
  for (const Entry& e : kCommands)
    if (e.name == upperName) return e.run;
  return nullptr;
}

// Has the signature splitVerb expects for its test, so both draw on the same table.
bool isInternal(std::string_view upperName) { return findInternal(upperName) != nullptr; }

}  // namespace command

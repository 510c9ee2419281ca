/*
 * Builds a machine out of host folders and runs the command interpreter inside the test process,
 * so that a test can look at the screen and the files directly afterwards. RunLine goes through
 * RunTail, which attaches the runtime and hands the interpreter's result to halt. The screen is
 * shared by the whole process: call PrepareScreen before a command whose output ScreenLine is to
 * find at a known row.
 */
#include "command/command_fixture.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "outside/command/interpreter.h"
#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "pcside/video.h"

namespace commandtest {
namespace fs = std::filesystem;

CommandMachine::CommandMachine()
    : testsupport::TestMachine({{'A', "floppy", "", "360K"},
                                {'B', "floppy", "", "", false, false},
                                {'C', "fixed", "WORKDISK", "20M"},
                                {'D', "fixed"}},
                               "[amiga]\nRAM = ram\nDH0 = dh0\n[dos]\npath = C:\\DOS;C:\\JANUS\n") {
  // These names must match the relative ones in the [amiga] section above.
  for (const char* volume : {"ram", "dh0"}) fs::create_directories(folder() + "/" + volume);
}

void CommandMachine::linkProgram(char drive, const std::string& relativePath, const std::string& binary) const {
  fs::path p = fs::path(this->drive(drive)) / relativePath;
  fs::create_directories(p.parent_path());
  // Throws when the entry already exists, so link each program once per machine.
  fs::create_symlink(testsupport::binFolder() + "/" + binary, p);
}

void CommandMachine::setTime(char drive, const std::string& relativePath, int year, int month, int day, int hour,
                             int minute) const {
  struct tm t {};
  // struct tm counts years from 1900 and months from 0: March 1987 becomes 87 and 2.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // Lets mktime find out about summer time itself, so the hour stays the one given.
  t.tm_isdst = -1;
  std::time_t when = std::mktime(&t);
  fs::path p = fs::path(this->drive(drive)) / relativePath;
  fs::last_write_time(p, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(when)));
}

std::string CommandMachine::amigaHost(const std::string& relativePath) const {
  return folder() + "/" + relativePath;
}

int RunTail(const std::string& tail) {
  return pcside::runAttached(tail, [](const std::string& t) { pcside::halt(command::runInterpreter(t)); });
}

int RunLine(const std::string& line) { return RunTail(" /C " + line); }

void PrepareScreen(uint8_t attribute, int cursorRow) {
  pcside::video::fill(0, 0, pcside::kColumns - 1, pcside::kRows - 1, {' ', attribute});
  // Rows are counted from 1 here and from 0 in setCursor.
  pcside::video::setCursor(0, cursorRow - 1);
  pcside::machine().dosConsoleAttribute = -1;
}

std::string ScreenLine(int row) {
  std::string s = testsupport::screenRow(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string DosLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

}  // namespace commandtest

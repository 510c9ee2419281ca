// A machine for the command interpreter's tests: drives A: (floppy, empty),
// B: (floppy, not ready), C: (20 MB, label WORKDISK) and D: (a scratch drive
// for redirected output), the Amiga volumes RAM: and DH0:, and the
// interpreter run inside the test process.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "support/test_machine.h"

namespace commandtest {

class CommandMachine : public testsupport::TestMachine {
 public:
  CommandMachine();
  // A built program of ours (PCSIDE_BIN_DIR) as a DOS program file.
  void linkProgram(char drive, const std::string& relativePath, const std::string& binary) const;
  // Sets a host entry's modification time (local time).
  void setTime(char drive, const std::string& relativePath, int year, int month, int day, int hour,
               int minute) const;
  std::string amigaHost(const std::string& relativePath) const;
};

// Runs COMMAND with the tail " /C " + line; returns its exit code.
int RunLine(const std::string& line);
// Runs COMMAND with a tail as given (interactive when it has no /C).
int RunTail(const std::string& tail);

// The whole screen in blanks of the attribute, cursor at column 1 of the row.
void PrepareScreen(uint8_t attribute, int cursorRow = 1);
// A screen row without its trailing blanks.
std::string ScreenLine(int row);
// Lines joined the DOS way, each ended with CR LF.
std::string DosLines(std::initializer_list<std::string> lines);

}  // namespace commandtest

// A machine for the transfer program's tests: drives A: and C:, the Amiga
// volumes RAM: and DH0:, and the built programs (command interpreter, AREAD,
// AWRITE, SKELVOR) put on drive C: when a test wants them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace transfertest {

class TransferMachine : public testsupport::TestMachine {
 public:
  // moreAmiga: further [amiga] lines, such as "DF0 = disk.adf\n".
  explicit TransferMachine(const std::string& moreAmiga = "");

  // A program file on drive C: that names the built program (started directly).
  void InstallProgram(const std::string& relativePath, const std::string& binary) const;
  // A host script as a program file on drive C:.
  void InstallScript(const std::string& relativePath, const std::string& script) const;
  // COMMAND.COM, JANUS\AREAD.EXE, JANUS\AWRITE.EXE and SKELVOR.EXE.
  void InstallPrograms() const;
  // C:\COMMAND.COM as a stand-in that appends each command tail it gets, one
  // per line, to C:\RUNS.LOG and writes nothing on the screen.
  void InstallRecordingInterpreter() const;
  // The lines of C:\RUNS.LOG.
  std::vector<std::string> Runs() const;

  std::string amigaHost(const std::string& volumeFolder, const std::string& relativePath = "") const;
  void writeAmiga(const std::string& volumeFolder, const std::string& relativePath, const std::string& content) const;
  std::string readAmiga(const std::string& volumeFolder, const std::string& relativePath) const;
  bool exists(const std::string& hostPath) const;
};

// A fresh program state and palette, the screen cleared in ScreenAttr, DOS
// at C:\.
void FreshProgram(const std::string& tail = "");

// Runs the body on the machine with the key script; returns the exit code
// (124 when the keys ran out while a key was wanted).
int RunWithKeys(TransferMachine& m, const std::string& keys, const std::function<void()>& body);

// A screen row's text (code page 437) from a column, and the attributes as
// hex pairs.
std::string Text(int row, int column, int length);
std::string Attributes(int row, int column, int length);

// An entry line as the list shows it: the text filled with blanks to 57.
std::string Line57(const std::string& text);

// A list file: the root line, then the lines, each ended with CR LF.
std::string ListFile(const std::string& root, const std::vector<std::string>& lines);
// One list line: size, date and time "MM/DD/YY HH:MM", then the path.
std::string ListLine(uint64_t size, const std::string& when, const std::string& path);

// The list entries 1 to ListCount, as texts.
std::vector<std::string> Entries();

}  // namespace transfertest

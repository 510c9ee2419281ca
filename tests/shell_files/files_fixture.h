// A shell on drive C:'s root with files to act on, and what the tests read
// back: the files on the host, their DOS attributes, screens at a key.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "shell/shell_fixture.h"
#include "support/test_machine.h"

namespace filestest {

// C: (fixed) with VARNOKSW.CFG listing "*.*" in its root, A: an empty
// floppy, plus the extra drives given.
struct FilesMachine {
  explicit FilesMachine(std::vector<testsupport::DriveSpec> extraDrives = {});
  testsupport::TestMachine m;

  void file(const std::string& relativePath, const std::string& content, char drive = 'C') const;
  std::string content(const std::string& relativePath, char drive = 'C') const;
  bool exists(const std::string& relativePath, char drive = 'C') const;
  // Every host file and folder below a drive, as relative paths.
  std::set<std::string> tree(char drive = 'C') const;

  // The keys that move the bar from the first entry to the named one of
  // C:\ (as the list orders it: the order of the DOS search).
  std::string select(const std::string& dosName) const;

  // Runs the shell on C:\ with the keys; the run ends when the keys run out.
  shelltest::ShellRun run(const std::string& keys);
  // A screen written by <dump:NAME> during the last run.
  testsupport::Dump dump(const std::string& name) const;
};

testsupport::DriveSpec ReadOnlyDrive(char letter);

// DOS attributes of a file on the machine (0xFF when it is not there).
uint8_t Attributes(const std::string& dosPath);

// A host file's modification time in seconds.
long long ModificationTime(const std::string& hostPath);

// Whether the pop-up area (51,20)-(78,23) is the blank reverse panel again.
bool PopupAreaIsBlankPanel();

// Text of a row from a column, trailing blanks removed (code page 437).
std::string Trimmed(int column, int row, int length);

}  // namespace filestest

// A test machine with an Amiga side, and the Janus utilities run inside the
// test process on it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "support/host_files.h"
#include "support/test_machine.h"

namespace janustest {

// Drives A: (floppy) and C: (fixed); the Amiga volumes RAM:, DH0: and DF0:
// on the host folders ram, dh0 and df0 of the machine folder.
class JanusMachine : public testsupport::TestMachine {
 public:
  JanusMachine();
  // The host path of a path inside a volume's folder ("dh0", "Work/notes.txt").
  std::string amigaHost(const std::string& volumeFolder, const std::string& relativePath = "") const;
  void writeAmiga(const std::string& volumeFolder, const std::string& relativePath,
                  const std::string& content) const;
  std::string readAmiga(const std::string& volumeFolder, const std::string& relativePath) const;
  bool amigaExists(const std::string& volumeFolder, const std::string& relativePath) const;
};

// Fills the whole screen with blanks in the attribute and puts the cursor
// in the top-left corner, as a program's screen before a utility runs.
void PrepareScreen(uint8_t attribute);

// A screen row as code page 437 bytes without its trailing blanks.
std::string ScreenLine(int row);

// A row of a screen dump (UTF-8) without its trailing blanks.
std::string DumpLine(const testsupport::Dump& dump, int row);

// Runs a utility body with the command tail; returns its exit code.
int RunUtility(void (*body)(const std::string&), const std::string& tail);

// Whether a host path exists; setting a host file's modification time.
bool HostExists(const std::string& hostPath);
void SetModificationTime(const std::string& hostPath, std::time_t when);

}  // namespace janustest

// A machine for the DOS program, printing and re-configuration tests: floppy
// drives A: and B:, drive C: with VARNOKSW.CFG, the configured tools as
// recording children, and LPT1 going to a file.
#pragma once

#include <string>
#include <vector>

#include "support/test_machine.h"

namespace exttest {

// What one recorded child found when it started (tests/programs/runlog).
struct ProgramRun {
  std::string program;  // the name its script gave it
  std::string tail;
  std::string cursor;   // "COLUMN,ROW", 1-based
  std::string shape;    // "START,END" scan lines; "32,32" is hidden
};

// The configured tool paths of ExtMachine, and the editor.
inline const char* kCommandPath = "C:\\COMMAND.COM";
inline const char* kFormatPath = "C:\\DOS\\FORMAT.COM";
inline const char* kDiskCopyPath = "C:\\DOS\\DISKCOPY.COM";
inline const char* kCheckDiskPath = "C:\\DOS\\CHKDSK.COM";
inline const char* kEdlinPath = "C:\\DOS\\EDLIN.COM";
inline const char* kUnArcPath = "C:\\ARC\\UNARC.EXE";
inline const char* kUnZipPath = "C:\\ARC\\UNZIP.EXE";

// The configuration lines 4 to 17 with the pattern, lines per page and editor.
std::vector<std::string> ConfigValues(const std::string& pattern = "*.*", const std::string& linesPerPage = "55",
                                      const std::string& editor = kEdlinPath);

class ExtMachine : public testsupport::TestMachine {
 public:
  // withPrograms false: the configured tools are missing.
  // drives: A: and B: floppies and C: fixed unless given.
  explicit ExtMachine(const std::vector<std::string>& config = ConfigValues(), bool withPrograms = true,
                      const std::string& extraIni = "[printer]\nfile = printer.out\n",
                      std::vector<testsupport::DriveSpec> drives = {});

  // A recording child at a path below a drive, named for the run log.
  void installRecorder(char drive, const std::string& relativePath, const std::string& name) const;
  // Every child run, in order, from C:\RUNLOG.TXT.
  std::vector<ProgramRun> runs() const;
  // The bytes LPT1 received.
  std::string printed() const;
  bool printerTouched() const;
};

// Names of the files (not folders) in drive C:'s root folder, sorted.
std::vector<std::string> RootFiles(const ExtMachine& m);

// The status line without trailing blanks (code page 437).
std::string Status();

// Screen cells as code page 437 bytes with trailing blanks removed.
std::string Row(int row, int column = 1, int length = 80);

}  // namespace exttest

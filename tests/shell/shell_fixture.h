// Running the shell in-process on a test machine, and reading its screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace shelltest {

// A drive of the test machine; folder false: the folder is missing (not ready).
testsupport::DriveSpec Drive(char letter, const std::string& kind, const std::string& label = "",
                             const std::string& size = "", bool folder = true);

// A VARNOKSW.CFG: the three comment lines, then the given values as lines
// 4, 5, ... (fewer than fourteen values leave the last lines out).
std::string ConfigText(const std::vector<std::string>& values);

// A complete configuration with the given file pattern and lines per page.
std::string StandardConfig(const std::string& pattern = "*.*", const std::string& linesPerPage = "60");

struct ShellRun {
  int exitCode = -1;   // 124: the key script ran out while the shell waited for a key
  uint32_t bells = 0;  // bells sounded during the run
};

// Makes dosDirectory current (its drive too), loads the key script and runs
// the shell until it ends or the keys run out.
ShellRun RunShell(testsupport::TestMachine& machine, const std::string& keys,
                  const std::string& dosDirectory = "C:\\");

// Creates count empty files NAME0001.EXT ... in a drive folder (host path below it).
void MakeFiles(testsupport::TestMachine& machine, char drive, const std::string& folder, int count,
               const std::string& prefix = "F", const std::string& extension = "TXT");

// The 15 cells of list slot 1..75 of the page (five to a row from screen column 2).
std::string ListCell(int slot);
std::string ListCellAttributes(int slot);

// The list slots whose cells are shown in reverse (the selection bar).
std::vector<int> HighlightedSlots();

// The status line, columns 1 to 36, without trailing blanks.
std::string StatusText();

// A name padded with blanks to a 15-column list cell.
std::string Cell(const std::string& name);

}  // namespace shelltest

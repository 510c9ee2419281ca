/*
 * Runs the whole shell inside the test process and reads its screen afterwards. A test first puts
 * a configuration and files on the machine's drives; RunShell then sets the DOS drive and
 * directory, loads the keys and starts the shell's entry point. The list readers turn a slot
 * number into screen cells, so they report whatever the screen holds when they are called, which
 * after a run is what the shell left there.
 */
#include "shell/shell_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "pcside/dos/dos.h"
#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "shell/varnok.h"

namespace shelltest {

testsupport::DriveSpec Drive(char letter, const std::string& kind, const std::string& label,
                             const std::string& size, bool folder) {
  testsupport::DriveSpec d;
  d.letter = letter;
  d.kind = kind;
  d.label = label;
  d.size = size;
  d.createFolder = folder;
  return d;
}

std::string ConfigText(const std::vector<std::string>& values) {
  std::string text =
      "* This is the configuration file for VARNOK V1.4.  Do NOT   *\r\n"
      "* edit this file with an ASCII-Text editor.  To change this *\r\n"
      "* file run VARNOK V1.4 and select F5.                       *\r\n";
  for (const std::string& v : values) text += v + "\r\n";
  return text;
}

std::string StandardConfig(const std::string& pattern, const std::string& linesPerPage) {
  return ConfigText({pattern, linesPerPage, "C:\\COMMAND.COM", "C:\\JANUS\\JLINK.EXE", "C:\\JANUS\\AWRITE.EXE",
                     "C:\\JANUS\\AREAD.EXE", "C:\\JANUS\\ATIME.EXE", "C:\\JANUS\\AMOUSE.EXE",
                     "C:\\DOS\\FORMAT.COM", "C:\\DOS\\DISKCOPY.COM", "C:\\DOS\\CHKDSK.COM", "C:\\DOS\\EDLIN.COM",
                     "C:\\ARC\\UNARC.EXE", "C:\\ARC\\UNZIP.EXE"});
}

ShellRun RunShell(testsupport::TestMachine& machine, const std::string& keys, const std::string& dosDirectory) {
  // Drive numbers count from 0, so "C:\" gives 'C' - 'A' = 2. The path must begin with a capital
  // drive letter.
  pcside::dos::selectDrive(dosDirectory[0] - 'A');
  pcside::dos::changeDirectory(dosDirectory);
  machine.keys(keys);
  ShellRun run;
  // The difference of two readings keeps bells from an earlier run out of the result.
  const uint32_t before = pcside::machine().bellCount;
  run.exitCode = pcside::runAttached("", varnok::Main);
  run.bells = pcside::machine().bellCount - before;
  return run;
}

void MakeFiles(testsupport::TestMachine& machine, char drive, const std::string& folder, int count,
               const std::string& prefix, const std::string& extension) {
  std::filesystem::path base = std::filesystem::path(machine.drive(drive)) / folder;
  std::filesystem::create_directories(base);
  for (int i = 1; i <= count; ++i) {
    char name[32];
    // The number is padded to four digits: a count of 90 with the default names gives F0001.TXT to
    // F0090.TXT.
    std::snprintf(name, sizeof name, "%s%04d.%s", prefix.c_str(), i, extension.c_str());
    std::ofstream(base / name);
  }
}

std::string ListCell(int slot) {
  const int k = slot - 1;
  // Slot 7 gives k = 6, so column 2 + 15 * 1 = 17 and row 2 + 1 = 3; slot 75 ends up at column 62,
  // row 16.
  return testsupport::screenText(2 + 15 * (k % 5), 2 + k / 5, 15);
}

std::string ListCellAttributes(int slot) {
  const int k = slot - 1;
  return testsupport::screenAttributes(2 + 15 * (k % 5), 2 + k / 5, 15);
}

std::vector<int> HighlightedSlots() {
  std::vector<int> slots;
  // A slot counts only when its 15 cells all have attribute 70 hex, so a bar drawn over part of a
  // cell is left out.
  for (int slot = 1; slot <= 75; ++slot)
    if (ListCellAttributes(slot) == "707070707070707070707070707070") slots.push_back(slot);
  return slots;
}

std::string StatusText() {
  std::string s = testsupport::screenText(1, 25, 36);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Cell(const std::string& name) {
  std::string s = name;
  // Besides padding, this cuts a name longer than 15 characters.
  s.resize(15, ' ');
  return s;
}

}  // namespace shelltest

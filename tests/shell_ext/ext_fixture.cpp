/*
 * Fills the folders that stand for the machine's drives before the shell runs, and reads back what
 * the run left in them. The constructor writes VARNOKSW.CFG and puts small scripts in place of
 * COMMAND.COM and the DOS and archive tools; each script names itself and hands over to the runlog
 * helper, whose tab-separated lines come back through runs(). Printer bytes come from printer.out
 * in the machine's folder, so both records are read after the shell has run.
 */
#include "shell_ext/ext_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "shell/shell_fixture.h"

namespace exttest {

std::vector<std::string> ConfigValues(const std::string& pattern, const std::string& linesPerPage,
                                      const std::string& editor) {
  // The position is the meaning: 0 is the pattern, 1 the lines per page, 2 COMMAND.COM and 11 the
  // editor, and tests overwrite values by these indexes.
  return {pattern,       linesPerPage,  kCommandPath,          "C:\\JANUS\\JLINK.EXE", "C:\\JANUS\\AWRITE.EXE",
          "C:\\JANUS\\AREAD.EXE", "C:\\JANUS\\ATIME.EXE", "C:\\JANUS\\AMOUSE.EXE", kFormatPath,
          kDiskCopyPath, kCheckDiskPath, editor,                kUnArcPath,            kUnZipPath};
}

namespace {

std::vector<testsupport::DriveSpec> extDrives() {
  return {shelltest::Drive('A', "floppy"), shelltest::Drive('B', "floppy"), shelltest::Drive('C', "fixed")};
}

}  // namespace

ExtMachine::ExtMachine(const std::vector<std::string>& config, bool withPrograms, const std::string& extraIni,
                       std::vector<testsupport::DriveSpec> drives)
    : TestMachine(drives.empty() ? extDrives() : std::move(drives), extraIni) {
  writeFile('C', "VARNOKSW.CFG", shelltest::ConfigText(config));
  std::filesystem::create_directories(drive('C') + "/DOS");
  std::filesystem::create_directories(drive('C') + "/ARC");
  // The folders are made either way, so without programs only the files are missing.
  if (!withPrograms) return;
  installRecorder('C', "COMMAND.COM", "COMMAND");
  installRecorder('C', "DOS/FORMAT.COM", "FORMAT");
  installRecorder('C', "DOS/DISKCOPY.COM", "DISKCOPY");
  installRecorder('C', "DOS/CHKDSK.COM", "CHKDSK");
  installRecorder('C', "DOS/EDLIN.COM", "EDLIN");
  // No default value names EDIT; it is here for tests that change the editor to it.
  installRecorder('C', "DOS/EDIT.COM", "EDIT");
  installRecorder('C', "ARC/UNARC.EXE", "UNARC");
  installRecorder('C', "ARC/UNZIP.EXE", "UNZIP");
}

void ExtMachine::installRecorder(char letter, const std::string& relativePath, const std::string& name) const {
  writeFile(letter, relativePath,
            "#!/bin/sh\nRUNLOG_NAME='" + name + "'\nexport RUNLOG_NAME\nexec '" + testsupport::binFolder() + "/runlog' \"$@\"\n");
  chmod((drive(letter) + "/" + relativePath).c_str(), 0755);
}

std::vector<ProgramRun> ExtMachine::runs() const {
  std::vector<ProgramRun> result;
  std::ifstream log(drive('C') + "/RUNLOG.TXT");
  std::string line;
  while (std::getline(log, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    std::string field;
    while (std::getline(parts, field, '\t')) fields.push_back(field);
    // getline yields no field after a final tab, so a line with empty last fields comes out short;
    // padding to four keeps the indexes below valid.
    fields.resize(4);
    result.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return result;
}

std::string ExtMachine::printed() const {
  // A missing file reads as an empty string; printerTouched() tells that apart from an empty file.
  std::ifstream in(folder() + "/printer.out", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ExtMachine::printerTouched() const { return std::filesystem::exists(folder() + "/printer.out"); }

std::vector<std::string> RootFiles(const ExtMachine& m) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(m.drive('C')))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Status() { return shelltest::StatusText(); }

std::string Row(int row, int column, int length) {
  std::string s = testsupport::screenText(column, row, length);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace exttest

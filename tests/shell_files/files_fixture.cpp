/*
 * Builds the disks of a test machine, runs the shell on them and reads back the results. A test
 * first writes its files, then asks select() for the arrow keys that reach one of them, adds its
 * own keys and passes the whole to run(). Afterwards it looks at the host files, the DOS
 * attributes, the dumped screens or the current screen. File contents go through the host side of
 * the machine, while attributes and the list order come from DOS calls.
 */
#include "files_fixture.h"

#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "pcside/dos/dos.h"

namespace filestest {

namespace fs = std::filesystem;

// The machine takes its complete drive list at construction, so the lambda joins the standard
// drives and the extra ones first. The configuration can be written only once the machine exists.
FilesMachine::FilesMachine(std::vector<testsupport::DriveSpec> extraDrives)
    : m([&] {
        std::vector<testsupport::DriveSpec> drives{shelltest::Drive('A', "floppy"), shelltest::Drive('C', "fixed")};
        drives.insert(drives.end(), extraDrives.begin(), extraDrives.end());
        return drives;
      }()) {
  m.writeFile('C', "VARNOKSW.CFG", shelltest::StandardConfig("*.*"));
}

void FilesMachine::file(const std::string& relativePath, const std::string& content, char drive) const {
  m.writeFile(drive, relativePath, content);
}

std::string FilesMachine::content(const std::string& relativePath, char drive) const {
  return m.readFile(drive, relativePath);
}

bool FilesMachine::exists(const std::string& relativePath, char drive) const {
  return fs::exists(fs::path(m.drive(drive)) / relativePath);
}

std::set<std::string> FilesMachine::tree(char drive) const {
  std::set<std::string> paths;
  // Directories are included along with files, but contents are not, so two equal trees do not
  // prove that the files are unchanged.
  for (const auto& e : fs::recursive_directory_iterator(m.drive(drive)))
    paths.insert(fs::relative(e.path(), m.drive(drive)).string());
  return paths;
}

std::string FilesMachine::select(const std::string& dosName) const {
  pcside::dos::SearchRecord record{};
  std::string keys;
  for (int err = pcside::dos::findFirst("C:\\*.*", 63, record); err == 0; err = pcside::dos::findNext(record)) {
    if (record.name == dosName) return keys;
    // The search can return a volume label, which takes no place in the list, so no key is added
    // for it.
    if (!(record.attribute & pcside::dos::kVolumeLabel)) keys += "<Right>";
  }
  // This marks the test as failed but does not end it; the keys gathered so far are returned.
  ADD_FAILURE() << dosName << " is not in C:\\";
  return keys;
}

shelltest::ShellRun FilesMachine::run(const std::string& keys) { return shelltest::RunShell(m, keys, "C:\\"); }

testsupport::Dump FilesMachine::dump(const std::string& name) const {
  return testsupport::readDump(m.folder() + "/" + name);
}

testsupport::DriveSpec ReadOnlyDrive(char letter) {
  testsupport::DriveSpec d = shelltest::Drive(letter, "fixed");
  d.readOnly = true;
  return d;
}

uint8_t Attributes(const std::string& dosPath) {
  uint8_t attributes = 0;
  return pcside::dos::getAttributes(dosPath, attributes) == 0 ? attributes : 0xFF;
}

long long ModificationTime(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime) : -1;
}

bool PopupAreaIsBlankPanel() {
  // Checks 4 rows of 28 cells for both the blank and the colour: an open box also has blanks, but
  // in 0x07 instead of 0x70.
  for (int row = 20; row <= 23; ++row)
    for (int column = 51; column <= 78; ++column)
      if (testsupport::screenText(column, row, 1) != " " || testsupport::screenAttribute(column, row) != 0x70)
        return false;
  return true;
}

std::string Trimmed(int column, int row, int length) {
  // Leading blanks stay, so the text keeps its offset from the column; a blank stretch gives an
  // empty string.
  std::string s = testsupport::screenText(column, row, length);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace filestest

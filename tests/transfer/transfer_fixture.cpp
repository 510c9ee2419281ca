/*
 * Sets up and inspects the emulated PC on which the transfer tests run. The machine keeps its
 * drives and Amiga volumes as host folders, so tests place files and read results directly, while
 * program files on drive C: are either markers for built programs or host scripts. A test first
 * installs what it needs, then resets the program, and then runs its body with a key script. The
 * screen and list helpers read the state this leaves behind, which is global to the process and
 * not part of the machine object.
 */
#include "transfer/transfer_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "pcside/dos/dos.h"
#include "pcside/dos/program_marker.h"
#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "pcside/video.h"
#include "transfer/palette.h"
#include "transfer/program_state.h"
#include "transfer/screen_output.h"

namespace transfertest {
namespace fs = std::filesystem;

// The extra lines are spliced in just before the [dos] section, so each must end with a newline or
// the section header would run on into the last one. The folders for RAM: and DH0: are created
// here; a volume added by moreAmiga needs its own file or folder.
TransferMachine::TransferMachine(const std::string& moreAmiga)
    : testsupport::TestMachine({{'A', "floppy", "", "", false, true}, {'C', "fixed", "PCSIDE", "", false, true}},
                               "[amiga]\nRAM = ram\nDH0 = dh0\n" + moreAmiga +
                               "[dos]\npath = C:\\;C:\\JANUS\ncomspec = C:\\COMMAND.COM\n") {
  for (const char* volume : {"ram", "dh0"}) fs::create_directories(folder() + "/" + volume);
}

void TransferMachine::InstallScript(const std::string& relativePath, const std::string& script) const {
  writeFile('C', relativePath, script);
  // A host script starts only with execute permission, and that can be set only once the file
  // exists.
  fs::permissions(fs::path(drive('C')) / relativePath, fs::perms::owner_all | fs::perms::group_read |
                                                           fs::perms::group_exec | fs::perms::others_read |
                                                           fs::perms::others_exec);
}

void TransferMachine::InstallProgram(const std::string& relativePath, const std::string& binary) const {
  writeFile('C', relativePath, pcside::dos::programMarker(binary));
}

void TransferMachine::InstallPrograms() const {
  InstallProgram("COMMAND.COM", "COMMAND");
  InstallProgram("JANUS/AREAD.EXE", "AREAD");
  InstallProgram("JANUS/AWRITE.EXE", "AWRITE");
  InstallProgram("SKELVOR.EXE", "SKELVOR");
}

void TransferMachine::InstallRecordingInterpreter() const {
  // The tail is passed as an argument to printf and not as its format, so percent signs and
  // backslashes are logged unchanged. The log is appended to, so runs add up until a test empties
  // it.
  InstallScript("COMMAND.COM", "#!/bin/sh\nprintf '%s\\n' \"$PCSIDE_TAIL\" >> '" + drive('C') + "/RUNS.LOG'\n");
}

std::vector<std::string> TransferMachine::Runs() const {
  std::vector<std::string> lines;
  std::istringstream in(readFile('C', "RUNS.LOG"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string TransferMachine::amigaHost(const std::string& volumeFolder, const std::string& relativePath) const {
  return folder() + "/" + volumeFolder + (relativePath.empty() ? "" : "/" + relativePath);
}

void TransferMachine::writeAmiga(const std::string& volumeFolder, const std::string& relativePath,
                                 const std::string& content) const {
  fs::path p = amigaHost(volumeFolder, relativePath);
  fs::create_directories(p.parent_path());
  // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
  // statement, so the file is complete on return.
  std::ofstream(p, std::ios::binary) << content;
}

// A missing file reads as an empty string, just like an empty one; use exists to tell them apart.
std::string TransferMachine::readAmiga(const std::string& volumeFolder, const std::string& relativePath) const {
  std::ifstream in(amigaHost(volumeFolder, relativePath), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TransferMachine::exists(const std::string& hostPath) const { return fs::exists(hostPath); }

void FreshProgram(const std::string& tail) {
  skelvor::ResetState();
  skelvor::ChoosePalette(tail);
  // The palette has to be chosen before its colour is read, and the attribute set before the clear
  // that uses it. Drive 2 below is C:, as DOS counts drives from 0 for A:.
  skelvor::SetAttribute(skelvor::Colours().ScreenAttr);
  skelvor::ClearScreen();
  pcside::machine().dosConsoleAttribute = -1;
  pcside::dos::selectDrive(2);
  pcside::dos::changeDirectory("C:\\");
}

int RunWithKeys(TransferMachine& m, const std::string& keys, const std::function<void()>& body) {
  m.keys(keys);
  return pcside::runAttached("", [&](const std::string&) { body(); });
}

// The order changes here: tests name the row first, the support functions the column.
std::string Text(int row, int column, int length) { return testsupport::screenText(column, row, length); }

std::string Attributes(int row, int column, int length) { return testsupport::screenAttributes(column, row, length); }

std::string Line57(const std::string& text) {
  std::string s = text;
  // Resizing also cuts, so a text longer than 57 characters loses its end.
  s.resize(57, ' ');
  return s;
}

std::string ListFile(const std::string& root, const std::vector<std::string>& lines) {
  std::string s = root + "\r\n";
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

std::string ListLine(uint64_t size, const std::string& when, const std::string& path) {
  char head[32];
  // The size is right-aligned in 10 columns, so 7 becomes nine blanks and "7". A larger number
  // widens the field; even the 20 digits of the largest 64-bit value fit the buffer.
  std::snprintf(head, sizeof head, "%10llu", static_cast<unsigned long long>(size));
  return head + when + "    " + path;
}

std::vector<std::string> Entries() {
  std::vector<std::string> out;
  const skelvor::ProgramState& s = skelvor::State();
  // List slots count from 1, but the vector returned from 0: entry 4 is Entries()[3].
  for (int i = 1; i <= s.ListCount; ++i) out.push_back(skelvor::EntryText(s.ListEntries[i]));
  return out;
}

}  // namespace transfertest

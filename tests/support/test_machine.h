// A machine for one test: a temporary machine folder with machine.ini, drive
// C: on a fresh host folder, powered on and attached in this process.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct DriveSpec {
  DriveSpec(char letter = 'C', std::string kind = "fixed", std::string label = "", std::string size = "",
            bool readOnly = false, bool createFolder = true)
      : letter(letter), kind(std::move(kind)), label(std::move(label)), size(std::move(size)),
        readOnly(readOnly), createFolder(createFolder) {}
  char letter;
  std::string kind = "fixed";  // floppy | fixed | jlink | ram
  std::string label;
  std::string size;            // "" or "20M", "360K", bytes
  bool readOnly = false;
  bool createFolder = true;    // false: the folder is missing (drive not ready)
};

class TestMachine {
 public:
  // Drive C: (fixed, folder created) and A: (floppy, folder created, empty)
  // unless other drives are given. extraIni is appended to machine.ini.
  explicit TestMachine(std::vector<DriveSpec> drives = {}, const std::string& extraIni = "");
  ~TestMachine();
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  const std::string& folder() const { return folder_; }
  // The host folder of a drive letter.
  std::string drive(char letter) const;
  // Writes a host file (creating parent folders) below the drive's folder.
  void writeFile(char letter, const std::string& relativePath, const std::string& content) const;
  std::string readFile(char letter, const std::string& relativePath) const;

  // Loads a headless key script into the machine (dump paths relative to the folder).
  void keys(const std::string& script);

 private:
  std::string folder_;
  std::string machineFile_;
};

// Screen access in code page 437 bytes; rows and columns 1-based.
std::string screenRow(int row);
std::string screenText(int column, int row, int length);
uint8_t screenAttribute(int column, int row);
// The attributes of a run of cells as hex pairs, e.g. "070707".
std::string screenAttributes(int column, int row, int length);

// A parsed screen dump (from a file written by <dump:...> or --dump).
struct Dump {
  std::vector<std::string> lines;       // 25 UTF-8 lines
  std::vector<std::string> attributes;  // 25 lines of 160 hex digits
  int cursorColumn = 0, cursorRow = 0, cursorStart = 0, cursorEnd = 0;
  bool valid = false;
  // The attribute byte of a cell, 1-based.
  uint8_t attribute(int column, int row) const;
  // Characters of a row as UTF-8 (1-based start column, length in cells).
  std::string text(int column, int row, int length) const;
};
Dump parseDump(const std::string& text);
Dump readDump(const std::string& hostPath);

// The built programs and the launcher (PCSIDE_BIN_DIR).
std::string binFolder();

struct RunResult {
  int exitCode = -1;
  Dump screen;        // the final screen (--dump)
  std::string output; // what the launcher printed on stdout and stderr
};
// Runs `pcside run -m FOLDER [--cd CD] --keys SCRIPT --dump F PROGRAM [TAIL]`.
RunResult runHeadless(const std::string& machineFolder, const std::string& program,
                      const std::string& keys, const std::string& tail = "",
                      const std::string& cd = "");

// Runs a host command line, returns its exit status and output.
int runCommand(const std::string& command, std::string* output = nullptr);

}  // namespace testsupport

// Helpers for the image drive tests: images made by the real tools, a
// machine with drive A: on one, and the tools' verdict on what we wrote.
#pragma once

#include <memory>
#include <string>

#include "support/test_machine.h"
#include "support/host_files.h"

namespace imagetest {

// A temporary folder for image files, removed at the end.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  std::string path(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

// Runs a host command line (through sh); its status and output.
int run(const std::string& command, std::string* output = nullptr);
std::string shellWord(const std::string& s);

// mkfs.fat -C IMAGE KILOBYTES [options]; fails the test when it fails.
void mkfs(const std::string& image, int kilobytes, const std::string& options = "");
// An mtools command on an image: "mdir -/ -a", "mtype ::A.TXT", ...
std::string mtools(const std::string& command, const std::string& image, const std::string& args, int* status = nullptr);
// fsck.fat -n: "" when the tool finds nothing wrong, else what it said.
std::string fsckProblems(const std::string& image);

// A machine with C: on a host folder and A: on the image (B: too when given).
std::unique_ptr<testsupport::TestMachine> machineOn(const std::string& imageA, const std::string& imageB = "",
                                                    bool readOnly = false);

// DOS-side helpers on the attached machine.
void writeDos(const std::string& path, const std::string& content);
std::string readDos(const std::string& path);
void writeHostFile(const std::string& path, const std::string& content);

}  // namespace imagetest

/*
 * Drives the real mkfs.fat, fsck.fat and mtools through the shell, and reads and writes files both
 * on the host and through the DOS calls. A test typically makes an image in a Scratch folder,
 * attaches it with machineOn, works on it from the DOS side and then asks the tools about the
 * result. The DOS helpers act on whichever machine is attached, so one must be alive when they are
 * called.
 */
#include "image_test_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "pcside/dos/dos.h"

namespace imagetest {

Scratch::Scratch() {
  char pattern[] = "/tmp/pcside-image-XXXXXX";
  folder_ = mkdtemp(pattern) ? pattern : "/tmp";
}

Scratch::~Scratch() {
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

// A single quote closes the word, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string shellWord(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

int run(const std::string& command, std::string* output) {
  // No terminal and no user settings for the tools: their answers must not
  // depend on who runs the tests.
  return testsupport::runCommand("MTOOLSRC=/dev/null MTOOLS_SKIP_CHECK=1 " + command + " </dev/null 2>&1", output);
}

void mkfs(const std::string& image, int kilobytes, const std::string& options) {
  std::string out;
  int status = run("/sbin/mkfs.fat " + options + " -C " + shellWord(image) + " " + std::to_string(kilobytes), &out);
  ASSERT_EQ(status, 0) << out;
}

std::string mtools(const std::string& command, const std::string& image, const std::string& args, int* status) {
  std::string out;
  // The image option follows the whole command, so the command may bring switches of its own, as
  // "mlabel -s" does.
  int s = run(command + " -i " + shellWord(image) + " " + args, &out);
  if (status) *status = s;
  return out;
}

std::string fsckProblems(const std::string& image) {
  std::string out;
  int status = run("/sbin/fsck.fat -n " + shellWord(image), &out);
  if (status == 0) return "";
  // The status comes first so that a failure without output still differs from "".
  return "status " + std::to_string(status) + ": " + out;
}

std::unique_ptr<testsupport::TestMachine> machineOn(const std::string& imageA, const std::string& imageB,
                                                    bool readOnly) {
  std::string ini = "[drive A]\npath = " + imageA + "\nkind = image\n";
  // This must be added before the [drive B] section starts, so that it applies to A: alone.
  if (readOnly) ini += "readonly = yes\n";
  if (!imageB.empty()) ini += "[drive B]\npath = " + imageB + "\nkind = image\n";
  return std::make_unique<testsupport::TestMachine>(std::vector<testsupport::DriveSpec>{{'C', "fixed"}}, ini);
}

void writeDos(const std::string& path, const std::string& content) {
  using namespace pcside::dos;
  Handle h = -1;
  ASSERT_EQ(createFile(path, 0, h), 0) << path;
  size_t done = 0;
  ASSERT_EQ(writeFile(h, content.data(), content.size(), done), 0) << path;
  // A DOS write can report success yet store fewer bytes, as on a full disk.
  ASSERT_EQ(done, content.size()) << path;
  ASSERT_EQ(closeFile(h), 0);
}

std::string readDos(const std::string& path) {
  using namespace pcside::dos;
  Handle h = -1;
  if (openFile(path, kOpenRead, h) != 0) return "<cannot open>";
  std::string text;
  char buffer[700];
  size_t done = 0;
  while (readFile(h, buffer, sizeof buffer, done) == 0 && done > 0) text.append(buffer, done);
  closeFile(h);
  return text;
}

void writeHostFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace imagetest

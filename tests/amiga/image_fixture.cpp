/*
 * Helpers that let tests treat a floppy image as a volume and as a plain host file. Opening,
 * writing and reading go through the volume interface and pass errors on as text, with an empty
 * string for success. Unadf() runs the outside tool on the same image file, so both views can be
 * compared.
 */
#include "amiga/image_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "outside/amiga/adf/image_volume.h"
#include "support/test_machine.h"

namespace imagetest {

TempFolder::TempFolder() {
  // A writable array, because mkdtemp puts the chosen name in place of the X's.
  char pattern[] = "/tmp/pcside-adf-XXXXXX";
  path_ = mkdtemp(pattern);
}

TempFolder::~TempFolder() { std::filesystem::remove_all(path_); }

std::shared_ptr<amiga::Volume> OpenImage(const std::string& imagePath) {
  std::shared_ptr<amiga::Volume> volume;
  std::string error = amiga::adf::openImageVolume("DF0", imagePath, volume);
  EXPECT_EQ(error, "") << imagePath;
  // The check above does not stop the test, so callers assert that the pointer is set before using
  // it.
  return volume;
}

std::string OpenError(const std::string& imagePath) {
  std::shared_ptr<amiga::Volume> volume;
  return amiga::adf::openImageVolume("DF0", imagePath, volume);
}

std::string Put(amiga::Volume& volume, const amiga::NamePath& file, const std::string& bytes, std::time_t modified) {
  std::unique_ptr<amiga::FileSink> sink;
  std::string error = volume.openWrite(file, sink);
  if (error.empty()) error = sink->write(bytes);
  // The commit is reached only if opening and writing both succeeded.
  if (error.empty()) error = sink->commit(modified);
  return error;
}

std::string Get(amiga::Volume& volume, const amiga::NamePath& file, std::string& bytes) {
  bytes.clear();
  std::unique_ptr<amiga::FileSource> source;
  std::string error = volume.openRead(file, source);
  char buffer[1000];
  size_t done = 0;
  while (error.empty()) {
    error = source->read(buffer, sizeof buffer, done);
    if (done == 0) break;
    bytes.append(buffer, done);
  }
  return error;
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  std::ofstream(path, std::ios::binary) << bytes;
}

int Unadf(const std::vector<std::string>& words, std::string& output) {
  std::string command = "unadf";
  for (const std::string& w : words) {
    std::string quoted = "'";
    // A quote closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : w) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += " " + quoted + "'";
  }
  return testsupport::runCommand(command, &output);
}

}  // namespace imagetest

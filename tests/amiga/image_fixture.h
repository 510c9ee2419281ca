// Floppy images for tests: a temporary folder, images made and changed
// through the volume interface, and the Debian peer unadf run on them.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "outside/amiga/volume.h"
#include "support/host_files.h"

namespace imagetest {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Opens an image file as volume DF0; fails the test when it cannot.
std::shared_ptr<amiga::Volume> OpenImage(const std::string& imagePath);
// "" or the error of opening it.
std::string OpenError(const std::string& imagePath);

// Writes a file through the volume; returns "" or the error.
std::string Put(amiga::Volume& volume, const amiga::NamePath& file, const std::string& bytes, std::time_t modified);
// Reads a file through the volume; returns "" or the error.
std::string Get(amiga::Volume& volume, const amiga::NamePath& file, std::string& bytes);

// Writes the bytes as a host file.
void WriteHostFile(const std::string& path, const std::string& bytes);

// Runs unadf with the words (quoted for the shell); its exit code and output.
int Unadf(const std::vector<std::string>& words, std::string& output);

}  // namespace imagetest

// Writing a file on the Amiga side so that a failure never leaves a half
// file behind: the bytes go to a hidden file beside the target, which takes
// the target's place only when everything was written.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "pcside/removed_on_signal.h"

namespace amiga {

class HostFileWriter {
 public:
  HostFileWriter() = default;
  ~HostFileWriter();
  HostFileWriter(const HostFileWriter&) = delete;
  HostFileWriter& operator=(const HostFileWriter&) = delete;

  // Each returns "" or an error text.
  std::string open(const std::string& targetHostPath);
  std::string write(std::string_view bytes);
  // Sets the modification time the finished file will have (0: now).
  void setModificationTime(std::time_t when) { modified_ = when; }
  std::string commit();
  void abort();

 private:
  std::string target_;
  std::string temporary_;
  pcside::RemovedOnSignal temporaryGuard_;
  int fd_ = -1;
  std::time_t modified_ = 0;
};

// Writes a whole file that way.
std::string writeHostFile(const std::string& targetHostPath, std::string_view bytes);

}  // namespace amiga

// Host files that a program stopped by a signal (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT) must not leave behind: the temporary file of a transfer.
#pragma once

#include <string>

namespace pcside {

// Registers a host file for the time the owner lives; the file is removed
// if a signal ends the program meanwhile.
class RemovedOnSignal {
 public:
  RemovedOnSignal() = default;
  explicit RemovedOnSignal(const std::string& hostPath) { watch(hostPath); }
  ~RemovedOnSignal() { release(); }
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  void watch(const std::string& hostPath);
  void release();  // the file is the owner's to keep or remove now

 private:
  int slot_ = -1;
};

}  // namespace pcside

// Standard input and output of one command line put on files (or devices)
// for as long as the command runs, through the DOS handle copies, so that
// internal commands and started programs alike write into the file.
#pragma once

#include <string>

#include "outside/command/command_line.h"
#include "pcside/dos/file_handle.h"

namespace command {

class StandardRedirection {
 public:
  StandardRedirection() = default;
  StandardRedirection(const StandardRedirection&) = delete;
  StandardRedirection& operator=(const StandardRedirection&) = delete;
  ~StandardRedirection();  // the screen and keyboard come back

  // "" when done; otherwise the message, and nothing is redirected.
  std::string apply(const Redirections& r);

 private:
  bool redirect(int standardHandle, pcside::dos::FileHandle file, pcside::dos::FileHandle& saved);
  void restore();
  pcside::dos::FileHandle savedInput_;
  pcside::dos::FileHandle savedOutput_;
};

}  // namespace command

// The DOS side of a transfer, through the PC side's DOS services only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "pcside/dos/file_handle.h"
#include "pcside/removed_on_signal.h"

namespace janus {

// The DOS message for an error code ("Write protect error", ...).
std::string dosErrorText(int code);

// Writes a DOS file so that a failure never costs the file that was there:
// the bytes go to a scratch file in the target's directory, which replaces
// the target only when all of them were written. A device (PRN, NUL) is
// written directly. Errors are texts.
class DosFileWriter {
 public:
  DosFileWriter() = default;
  ~DosFileWriter();
  DosFileWriter(const DosFileWriter&) = delete;
  DosFileWriter& operator=(const DosFileWriter&) = delete;

  std::string open(std::string_view target);
  std::string write(std::string_view bytes);
  void setFileTime(uint16_t time, uint16_t date);
  std::string commit();
  void abort();

  const std::string& fullTarget() const { return full_; }

 private:
  std::string full_;
  std::string scratch_;
  pcside::dos::FileHandle handle_;
  pcside::RemovedOnSignal scratchGuard_;
  bool replaces_ = false;
  bool device_ = false;
  bool timed_ = false;
  uint16_t time_ = 0, date_ = 0;
};

}  // namespace janus

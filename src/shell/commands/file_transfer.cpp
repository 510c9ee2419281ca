#include "shell/commands/file_transfer.h"

#include <array>
#include <cstdint>

#include "pcside/dos/dos.h"
#include "shell/commands/file_reports.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

std::array<uint8_t, 32768> copyBuffer;

// Copies everything still to read from one open handle to the other.
int copyContents(dos::Handle from, dos::Handle to) {
  for (;;) {
    size_t got = 0;
    if (int err = dos::readFile(from, copyBuffer.data(), copyBuffer.size(), got)) return err;
    if (got == 0) return dos::kOk;
    size_t written = 0;
    if (int err = dos::writeFile(to, copyBuffer.data(), got, written)) return err;
    if (written < got) return kDiskFullError;
  }
}

}  // namespace

int CopyFileTo(const std::string& source, const std::string& destination) {
  dos::Handle from = -1;
  if (int err = dos::openFile(source, dos::kOpenRead, from)) return err;
  dos::Handle to = -1;
  if (int err = dos::createFile(destination, 0, to)) {
    dos::closeFile(from);
    return err;
  }
  int result = copyContents(from, to);
  uint16_t time = 0, date = 0;
  if (result == dos::kOk && dos::getFileTime(from, time, date) == dos::kOk) dos::setFileTime(to, time, date);
  int closed = dos::closeFile(to);
  if (result == dos::kOk) result = closed;
  dos::closeFile(from);
  if (result != dos::kOk) dos::deleteFile(destination);
  return result;
}

}  // namespace varnok

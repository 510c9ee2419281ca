#include "shell/commands/file_transfer.h"

#include <array>
#include <cstdint>

#include "pcside/dos/dos.h"
#include "pcside/dos/file_handle.h"
#include "shell/commands/file_reports.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

// Blocks of 128 KiB through our buffer: large enough to cost little per
// call, small enough to stay in the processor's cache between the read and
// the write. A copy the kernel makes takes up to 1 GiB a call.
std::array<uint8_t, 128 << 10> copyBuffer;
constexpr size_t kKernelCopyBytes = 1 << 30;

// Copies everything still to read from one open handle to the other.
int copyContents(dos::Handle from, dos::Handle to) {
  for (;;) {
    size_t got = 0, written = 0;
    if (int err = dos::copyBetween(from, to, kKernelCopyBytes, copyBuffer.data(), copyBuffer.size(), got, written))
      return err;
    if (got == 0) return dos::kOk;
    if (written < got) return kDiskFullError;
  }
}

}  // namespace

int CopyFileTo(const std::string& source, const std::string& destination) {
  dos::FileHandle from;
  if (int err = dos::openCopySource(source, from)) return err;  // a device would never end
  dos::FileHandle to;
  if (int err = dos::createFile(destination, 0, to)) return err;
  int result = copyContents(from.get(), to.get());
  uint16_t time = 0, date = 0;
  if (result == dos::kOk && dos::getFileTime(from.get(), time, date) == dos::kOk)
    dos::setFileTime(to.get(), time, date);
  int closed = to.close();
  if (result == dos::kOk) result = closed;
  // A part of the file under the name asked for would pass for the copy:
  // a failed copy leaves none.
  if (result != dos::kOk) dos::deleteFile(destination);
  return result;
}

}  // namespace varnok

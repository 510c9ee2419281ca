// HexView: the selected file in hexadecimal, 14 rows of 16 bytes to a page.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "pcside/dos/dos.h"
#include "pcside/dos/file_handle.h"
#include "shell/boxes.h"
#include "shell/commands/file_reports.h"
#include "shell/commands/viewer_hex_line.h"
#include "shell/commands/viewer_page.h"
#include "shell/commands/viewers.h"
#include "shell/state.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

constexpr size_t kPageBytes = kViewerPageLines * kHexBytesPerLine;

struct HexFile {
  dos::FileHandle handle;  // closed however the viewer ends
  uint64_t size = 0;
  uint64_t offset = 0;  // of the next byte to show
  int error = 0;
};

int openHexFile(const std::string& name, HexFile& file) {
  if (int err = dos::openFile(name, dos::kOpenRead, file.handle)) return err;
  uint64_t at = 0;
  file.error = dos::seekFile(file.handle.get(), 0, 2, file.size);
  if (file.error == 0) file.error = dos::seekFile(file.handle.get(), 0, 0, at);
  return dos::kOk;
}

int rewind(HexFile& file) {
  uint64_t at = 0;
  file.offset = 0;
  file.error = dos::seekFile(file.handle.get(), 0, 0, at);
  return file.error;
}

// Reads up to a page of bytes; a failed read ends the file there.
size_t readPage(HexFile& file, std::array<uint8_t, kPageBytes>& page) {
  size_t filled = 0;
  while (file.error == 0 && filled < page.size()) {
    size_t got = 0;
    file.error = dos::readFile(file.handle.get(), page.data() + filled, page.size() - filled, got);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

// Writes the next page; true when the file has ended with it.
bool fillPage(HexFile& file, uint64_t& bytesShown) {
  std::array<uint8_t, kPageBytes> page{};
  size_t filled = readPage(file, page);
  for (size_t at = 0, row = 1; at < filled; at += kHexBytesPerLine, ++row) {
    size_t count = std::min(kHexBytesPerLine, filled - at);
    WriteViewerLine(static_cast<int>(row), FormatHexLine(file.offset + at, page.data() + at, count));
  }
  file.offset += filled;
  bytesShown += filled;
  return file.error != 0 || filled < page.size() || file.offset >= file.size;
}

}  // namespace

void HexView() {
  if (!CheckSelectedFile()) return;
  const std::string name = SelectedEntry().Name;
  OpenViewer(name);
  HexFile file;
  if (int err = openHexFile(name, file)) return CloseViewer("HexView Failed: " + DosErrorText(err) + ".");
  uint64_t bytesShown = 0;
  for (;;) {
    bool ended = fillPage(file, bytesShown);
    ShowPageEnd(ended, name);
    PageAction action = WaitForPageKey();
    if (action == PageAction::Leave || (action == PageAction::Next && ended)) break;
    if (action == PageAction::Top && rewind(file) != 0) break;
  }
  file.handle.close();
  if (file.error != 0) return CloseViewer("HexView Stopped: " + DosErrorText(file.error) + ".");
  CloseViewer(std::to_string(bytesShown) + " Bytes Displayed");
}

}  // namespace varnok

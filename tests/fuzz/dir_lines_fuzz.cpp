// The lines of DIR's output that SKELVOR reads, on any bytes: each gives
// nothing or a whole list line, a directory where DIR marks one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "transfer/dos_list.h"
#include "transfer/list_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    std::optional<skelvor::ListEntry> entry = skelvor::DosEntryFromDirLine(line);
    if (!entry) continue;
    std::string shown = skelvor::EntryText(*entry);
    FUZZ_CHECK(shown.size() == skelvor::kEntryWidth);
    FUZZ_CHECK(shown[0] == ' ' && shown[skelvor::kEntryWidth - 1] == ' ');
    bool directory = line.size() > 13 && line[13] == '<';
    if (directory) FUZZ_CHECK(skelvor::IsDirectoryEntry(*entry));
  }
  return 0;
}

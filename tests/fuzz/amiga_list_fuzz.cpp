// The Amiga list's lines on any bytes: the first line is the directory
// shown, the others are lines of the list. A name taken from a line is a
// single component (no '/'), and its entry is a whole list line whose name
// field shows it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "transfer/amiga_list.h"
#include "transfer/list_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t nl = text.find('\n');
  std::string_view subPath = text.substr(0, nl);
  if (subPath.size() > 200) return 0;
  text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
  while (!text.empty()) {
    nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    std::optional<skelvor::AmigaName> name = skelvor::AmigaNameOfLine(line, subPath);
    if (!name) continue;
    FUZZ_CHECK(!name->name.empty());
    FUZZ_CHECK(name->name.find('/') == std::string::npos);
    skelvor::ListEntry entry = skelvor::AmigaEntry(*name, line);
    std::string shown = skelvor::EntryText(entry);
    FUZZ_CHECK(shown.size() == skelvor::kEntryWidth);
    if (name->directory) FUZZ_CHECK(skelvor::IsDirectoryEntry(entry));
    FUZZ_CHECK(shown.substr(1, skelvor::kNameFieldWidth) == skelvor::NameField(name->name, name->directory));
  }
  return 0;
}

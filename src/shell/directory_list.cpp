/*
 * Fills, pages and draws the file list, five entries to a row, from a table and indexes shared
 * through the shell state. ReadDirectory reads the disk only when RereadFlag is set, then applies
 * a paging key, clips the indexes to the entry count and draws; MoveSelection shifts the bar
 * within the page already shown. Entry numbers start at 1. Drawing relies on the list window being
 * active with its cursor at the top left, so both select it first and return to the full screen
 * afterwards.
 */
#include "shell/directory_list.h"

#include <algorithm>
#include <string>

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;
namespace console = pcside::console;

constexpr int kEntryWidth = 15;
// Entries start at columns 1, 16, 31, 46 and 61; after the fifth the cursor stands at 76, which
// makes DrawList start a new row.
constexpr int kLastEntryColumn = 61;  // list column of the fifth entry of a row
constexpr int kLastPageTop = 226;     // pages start at 1, 76, 151 and 226

constexpr uint8_t kScanHome = 0x47, kScanPgUp = 0x49, kScanEnd = 0x4F, kScanPgDn = 0x51;
constexpr uint8_t kScanUp = 0x48, kScanLeft = 0x4B, kScanRight = 0x4D, kScanDown = 0x50;

DirectoryEntry entryFrom(const dos::SearchRecord& record) {
  DirectoryEntry entry;
  std::copy(std::begin(record.reserved), std::end(record.reserved), entry.Reserved.begin());
  entry.Attribute = record.attribute;
  // The DOS date goes in the high word and the time in the low word, so packed values compare in
  // date order.
  entry.Time = static_cast<uint32_t>(record.time) | (static_cast<uint32_t>(record.date) << 16);
  entry.Size = static_cast<int32_t>(record.size);
  entry.Name = record.name;
  if (entry.Attribute & kSubDirectoryBit) entry.Name = (kDirectoryMarker + entry.Name).substr(0, 12);
  return entry;
}

void normalColours() { toolkit::SetColours(7, 0, 'H'); }
void reverseColours() { toolkit::SetColours(0, 7, 'H'); }

}  // namespace

void SelectListWindow() { console::setWindow(2, 2, 79, 16); }
void SelectFullScreen() { console::setWindow(1, 1, 80, 25); }

void ReadEntries(const std::string& pattern, uint8_t attribute,
                 std::array<DirectoryEntry, kMaxEntries + 1>& table, int16_t& count,
                 int16_t& status, std::string& label) {
  label.clear();
  count = 0;
  dos::SearchRecord record{};
  int result = dos::findFirst(pattern, attribute, record);
  LastDosError = static_cast<int16_t>(result);
  if (result != 0) {
    count = 1;
    table[1] = DirectoryEntry{};
    table[1].Name = kPlaceholderName;
    status = kReadNothing;
    return;
  }
  // A volume label goes into the label, everything else into the table.
  auto take = [&](int index) {
    DirectoryEntry entry = entryFrom(record);
    if (entry.Attribute & kVolumeLabelBit) {
      label = record.name;
      return false;
    }
    table[static_cast<size_t>(index)] = std::move(entry);
    return true;
  };
  // If the first find is the volume label, count stays 0 and the loop puts the next entry at 1.
  if (take(1)) {
    count = 1;
    status = kReadComplete;
  }
  for (;;) {
    result = dos::findNext(record);
    LastDosError = static_cast<int16_t>(result);
    if (result != 0) break;  // 18: no more files; any other error ends the search too
    // The slot is claimed before the entry is known to belong in the table; a label gives it back
    // below.
    ++count;
    if (count > kMaxEntries) {
      status = kReadOverflow;
      count = kMaxEntries;
      break;
    }
    if (!take(count)) --count;
  }
  // An overflow leaves result at 0, so kReadOverflow survives this line.
  if (result == dos::kNoMoreFiles) status = kReadComplete;
}

void ReadDirectory(const std::string& pattern, uint8_t attribute) {
  SelectListWindow();
  console::clearScreen();
  int16_t status = 0;
  if (RereadFlag) {
    TopIndex = 1;
    BottomIndex = kPageSize;
    ShowStatus("Reading...");
    ReadEntries(pattern, attribute, DirectoryEntries, EntryCount, status, VolumeLabel);
  }
  RereadFlag = false;
  if (status != 0) {
    ShowStatus("ERROR READING DIRECTORY!");
    TopIndex = BottomIndex = EntryCount = SelectedIndex = 1;
  }
  if (FirstKey == 0) {
    switch (ScanCode) {
      case kScanEnd:
        // With 180 entries this gives 179 / 75 * 75 + 1 = 151; subtracting 1 first keeps 150
        // entries on page 76 rather than an empty page 151.
        TopIndex = static_cast<int16_t>(EntryCount == 0 ? 1 : (EntryCount - 1) / kPageSize * kPageSize + 1);
        BottomIndex = EntryCount;
        SelectedIndex = BottomIndex;
        break;
      case kScanPgDn:
        TopIndex = static_cast<int16_t>(TopIndex + kPageSize);
        if (TopIndex > kLastPageTop) TopIndex = kLastPageTop;
        // With 180 entries, paging down from 151 gives 226, past the end, so the page stays at 151
        // while the bar goes to the last entry.
        if (TopIndex > EntryCount) TopIndex = static_cast<int16_t>(TopIndex - kPageSize);
        BottomIndex = static_cast<int16_t>(TopIndex + kPageSize - 1);
        SelectedIndex = std::min<int16_t>(static_cast<int16_t>(SelectedIndex + kPageSize), EntryCount);
        break;
      case kScanPgUp:
        TopIndex = std::max<int16_t>(static_cast<int16_t>(TopIndex - kPageSize), 1);
        BottomIndex = static_cast<int16_t>(TopIndex + kPageSize - 1);
        SelectedIndex = std::max<int16_t>(static_cast<int16_t>(SelectedIndex - kPageSize), 1);
        break;
      case kScanHome:
        TopIndex = 1;
        BottomIndex = kPageSize;
        SelectedIndex = 1;
        break;
      default:
        break;
    }
  }
  // A reread, Home, PgUp and PgDn set the end of a full page, which a short page must clip; with
  // no entries both indexes become 0 and DrawList draws nothing.
  BottomIndex = std::min(BottomIndex, EntryCount);
  SelectedIndex = std::min(SelectedIndex, EntryCount);
  DrawList(TopIndex, BottomIndex);
  SelectFullScreen();
  ShowStatus(std::to_string(TopIndex) + "-" + std::to_string(BottomIndex) + " OF " +
             std::to_string(EntryCount) + " Pattern:\"" + FilePattern + "\"");
}

void DrawList(int first, int last) {
  if (ClearFirstFlag) console::clearScreen();
  // Skipping the clear lasts for one call; it is rearmed even if nothing is drawn.
  ClearFirstFlag = true;
  if (last < first) return;
  for (int index = first; index <= last; ++index) {
    if (console::whereX() > kLastEntryColumn) console::writeLine();
    std::string cell = DirectoryEntries[static_cast<size_t>(index)].Name;
    cell.resize(std::max<size_t>(cell.size(), kEntryWidth), ' ');
    if (index == SelectedIndex) {
      reverseColours();
      console::write(cell);
      normalColours();
    } else {
      console::write(cell);
    }
  }
}

void MoveSelection() {
  SelectListWindow();
  switch (ScanCode) {
    case kScanRight: ++SelectedIndex; break;
    case kScanLeft: --SelectedIndex; break;
    case kScanUp: SelectedIndex = static_cast<int16_t>(SelectedIndex - 5); break;
    case kScanDown: SelectedIndex = static_cast<int16_t>(SelectedIndex + 5); break;
    default: break;
  }
  // On page 76-150, Down from 148 gives 153 and wraps to 76; Up from 78 gives 73 and wraps to 150.
  if (SelectedIndex > BottomIndex) SelectedIndex = TopIndex;
  if (SelectedIndex < TopIndex) SelectedIndex = BottomIndex;
  // A list of no entries (only a volume label found) has nothing to select.
  if (EntryCount == 0) SelectedIndex = 0;
  ClearFirstFlag = false;
  DrawList(TopIndex, BottomIndex);
  SelectFullScreen();
}

}  // namespace varnok

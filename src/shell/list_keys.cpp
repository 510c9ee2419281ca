/*
 * Each command here sets up the shared list state and lets ReadDirectory do the work. RereadFlag
 * decides whether the disk is searched again or the entries in memory are used.
 */
#include "shell/list_keys.h"

#include <cstdint>

#include "shell/directory_list.h"
#include "shell/main_screen.h"
#include "shell/state.h"
#include "shell/status.h"

namespace varnok {
namespace {

// The attribute is stored in FindAttribute, so later refreshes and page turns keep the chosen
// filter.
void rereadWith(uint8_t attribute) {
  FindAttribute = attribute;
  RereadFlag = true;
  ReadDirectory(FilePattern, FindAttribute);
}

}  // namespace

void RefreshList() {
  ShowStatus("Refreshing Directory List...");
  RereadFlag = true;
  ReadDirectory(FilePattern, FindAttribute);
  MoveSelection();  // ScanCode is 1 here: no movement, the bar is brought into the page
}

void ListRegularFilesOnly() {
  rereadWith(0);
  ShowVolumeLabel();
  ShowStatus("Regular Files ONLY!");
}

void ListFilesAndDirectories() {
  rereadWith(16);
  ShowStatus("Regular Files/SubDirectories.");
}

void ListAllEntries() {
  // 63 is 32+16+8+4+2+1, so it includes kSubDirectoryBit and kVolumeLabelBit.
  rereadWith(63);
  ShowStatus("ALL Files/SubDirectories.");
}

void TurnPage() { ReadDirectory(FilePattern, FindAttribute); }

}  // namespace varnok

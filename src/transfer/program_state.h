// Everything the transfer program keeps for the whole run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "transfer/list_entry.h"

namespace skelvor {

constexpr int kMaxEntries = 400;

struct ProgramState {
  bool AmigaPaneShown = true;   // false: the DOS list is shown
  bool AmigaListReady = false;  // the local list copy opened at the last reading
  std::string DosDrive;         // "" or one letter
  std::string DosPath;          // "" or \NAME\NAME, never a trailing "\"
  std::string AmigaRoot;        // first line of the list file
  std::string AmigaSubPath;     // "" or /Name/Name
  int WindowTop = 1;
  int WindowCursor = 0;  // 0: no entry remembered
  uint8_t StartAttr = 7;
  // Slots 1 to ListCount are the shown list; slot 0 is never used.
  std::array<ListEntry, kMaxEntries + 1> ListEntries{};
  int ListCount = 0;
};

ProgramState& State();
// A fresh state, as at program start.
void ResetState();

// Appends an entry when the table has room; false when it is full.
bool AddEntry(const ListEntry& entry);

}  // namespace skelvor

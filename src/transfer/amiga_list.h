// The Amiga list: the list file fetched from RAM: with AREAD, one Amiga
// directory at a time read from its local copy, and moving between Amiga
// directories without fetching again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "transfer/list_entry.h"

namespace skelvor {

constexpr const char* kListFileName = "PCDLIST.BBD";

// " <PARENT>" ... "<DIR> 01/01/80 12:00 "
ListEntry AmigaParentEntry();

// What a list line (line 2 and on) shows in the directory subPath ("" or
// /Name/Name): a file, a sub-directory, or nothing.
struct AmigaName {
  std::string name;
  bool directory;
};
std::optional<AmigaName> AmigaNameOfLine(std::string_view line, std::string_view subPath);

// The entry for a name of the line.
ListEntry AmigaEntry(const AmigaName& name, std::string_view line);

// AREAD RAM:PCDLIST.BBD PCDLIST.BBD /B
void FetchAmigaList();

// Fills the list with AmigaSubPath from the local copy and sets AmigaRoot.
// Without a copy it says so and makes the user choose a DOS drive.
void ReadAmigaList();

// Into directory entry e, or up for the parent entry.
void ChangeAmigaDirectory(const ListEntry& e);

}  // namespace skelvor

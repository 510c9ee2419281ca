// The DOS list: the drive prompt, the drive test, DIR's output read into the
// entry table, and moving between DOS directories.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "transfer/list_entry.h"

namespace skelvor {

constexpr const char* kDirOutputFile = "$$~~DIR$";

// " <PARENT>" ... "<DIR> 00-00-00 00:00 "
ListEntry DosParentEntry();

// DosDrive + ":" (when chosen), DosPath, "\": the directory as DIR gets it.
std::string DosDirectoryText();

// Asks for a drive letter A-P; true when one was taken (DosPath emptied, the
// DOS list to be shown).
bool SelectDosDrive();
bool DriveExists(char letter);

// The entry of one line of DIR's output, or nothing when the line is none
// (the closing summary, the output file's own line).
std::optional<ListEntry> DosEntryFromDirLine(std::string_view line);

// Runs DIR into the output file, reads it and deletes it.
void ReadDosDirectory();

// Into directory entry e, or up for the parent entry.
void ChangeDosDirectory(const ListEntry& e);

}  // namespace skelvor

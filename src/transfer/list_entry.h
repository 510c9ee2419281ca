// One line of the list window: 57 characters.
//   1      mark (blank or MarkChar)
//   2-32   name field: NAME, or <NAME> for a directory, blank-filled, cut
//   33-42  size field ("    <DIR> " for a directory)
//   43-56  date and time
//   57     the mark again
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace skelvor {

constexpr size_t kEntryWidth = 57;
constexpr size_t kNameFieldWidth = 31;
constexpr char kMarkChar = 4;

using ListEntry = std::array<char, kEntryWidth>;

// The text blank-filled or cut to 57 characters.
ListEntry MakeEntry(std::string_view text);
std::string EntryText(const ListEntry& entry);

// The name field of an entry: "<" + name + ">" for a directory, blank-filled
// and cut to 31 characters.
std::string NameField(std::string_view name, bool directory);

// Column 2 is "<" (the parent entry too).
bool IsDirectoryEntry(const ListEntry& entry);
bool IsMarked(const ListEntry& entry);

// Columns 2-31 without leading and trailing blanks.
std::string EntryName(const ListEntry& entry);

// The name after the "<" up to the next ">", or to column 32 when the ">"
// was cut off. "PARENT" for the parent entry.
std::string DirectoryName(const ListEntry& entry);

// Into the directory the entry names, or up one level for the parent entry,
// on a path whose levels the separator divides ('\\' on DOS, '/' on the
// Amiga); the path stays at its top level when it has none to leave.
void ChangeDirectory(std::string& path, char separator, const ListEntry& entry);

// Marks an unmarked file, unmarks a marked one; directories stay as they are.
void ToggleMark(ListEntry& entry);
// Columns 1 and 57 of a file entry become c.
void SetMark(ListEntry& entry, char c);

// The first ":/" becomes ":" (RAM:/Work -> RAM:Work).
void StripRootSlash(std::string& path);

}  // namespace skelvor

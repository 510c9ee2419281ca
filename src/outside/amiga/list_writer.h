// The Amiga-side program's job: RAM:PCDLIST.BBD, the list of every file
// below one Amiga directory, which the PC side fetches to show that
// directory.
//
// Line 1 is the directory. Every further line is one file: its size in 10
// columns, date and time (MM/DD/YY HH:MM) in 14, four unused blanks, then
// its path below the directory, "/" before each level and before the name.
// The lines of one directory's tree follow one another (its files first,
// then each sub-directory in turn), lines end in CR LF.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace amiga {

constexpr const char* kListFile = "RAM:PCDLIST.BBD";

// Writes the list of amigaDirectory ("DH0:Work") to RAM:PCDLIST.BBD.
// Returns "" or an error text; on error the old list file stays as it was.
std::string writeDirectoryList(const std::string& amigaDirectory);

// One line of the list (without its line end).
std::string listLine(uint64_t size, std::time_t modified, const std::string& path);

}  // namespace amiga

// The lines of a directory listing. Readers of DIR's output take it apart
// by columns, so the layout is fixed:
//
//   (blank line)
//    Volume in drive C is PCSIDE          or  " Volume in drive C has no label"
//    Directory of  C:\DOCS
//   (blank line)
//   README   TXT      512   3-17-87   1:05p
//   GAMES        <DIR>      9-21-92  12:00a
//           2 File(s)  20480000 bytes free
//
// An entry line: name in columns 1-8, extension in 10-12, size right-aligned
// to column 21 or "<DIR>" from column 14, month in 24-25, "-DD-YY" in 26-31,
// hour in 34-35, ":MM" in 36-38 and "a" or "p" in 39.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pcside/dos/dos.h"

namespace command {

std::string volumeLine(char drive, std::string_view label);
std::string directoryLine(std::string_view directory);
std::string entryLine(const pcside::dos::SearchRecord& entry);
// One of five entries of a line of the wide listing: 16 columns.
std::string wideCell(const pcside::dos::SearchRecord& entry);
std::string summaryLine(unsigned entries, uint64_t freeBytes);

}  // namespace command

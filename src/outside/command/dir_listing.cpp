/*
 * Builds single lines of a listing as strings, without writing them. Padding to fixed widths keeps
 * the columns in place, and the wide and the long layout share the same name fields.
 */
#include "outside/command/dir_listing.h"

#include <cstdio>

namespace command {
namespace {

// Name and extension in their blank-filled fields: "README   TXT".
std::string nameFields(const std::string& name) {
  std::string base = name, ext;
  size_t dot = name.find('.');
  // A dot in first place does not split, so "." and ".." stay whole in the name field. The resizes
  // pad short parts and cut longer ones to 8 and 3.
  if (dot != std::string::npos && dot > 0) {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return base + " " + ext;
}

}  // namespace

std::string volumeLine(char drive, std::string_view label) {
  std::string line = " Volume in drive ";
  line += drive;
  if (label.empty()) return line + " has no label";
  return line + " is " + std::string(label);
}

std::string directoryLine(std::string_view directory) { return " Directory of  " + std::string(directory); }

std::string entryLine(const pcside::dos::SearchRecord& entry) {
  // The date packs years since 1980, month and day into 7, 4 and 5 bits: 3697 is 7, 3 and 17,
  // shown as 3-17-87. The low five bits of the time, its seconds, are not shown.
  int year = 1980 + (entry.date >> 9), month = (entry.date >> 5) & 15, day = entry.date & 31;
  int hour = entry.time >> 11, minute = (entry.time >> 5) & 63;
  // Hours 0 and 12 both show as 12; the a or p tells them apart.
  int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  // Readers take the size from its 8 columns: one of more digits is given
  // in kilobytes (rounded up) there, so that the date keeps its place.
  constexpr uint32_t kLargestInBytes = 99999999;
  char size[16];
  // Each form fills 8 columns. 100000000 bytes become "  97657K", and the 64-bit sum keeps the
  // rounding from wrapping near the 32-bit limit.
  if (entry.attribute & pcside::dos::kDirectory) std::snprintf(size, sizeof size, "<DIR>   ");
  else if (entry.size <= kLargestInBytes) std::snprintf(size, sizeof size, "%8lu", static_cast<unsigned long>(entry.size));
  else std::snprintf(size, sizeof size, "%7luK", static_cast<unsigned long>((uint64_t{entry.size} + 1023) / 1024));
  char when[32];
  std::snprintf(when, sizeof when, "  %2d-%02d-%02d  %2d:%02d%c", month, day, year % 100, hour12, minute,
                hour < 12 ? 'a' : 'p');
  return nameFields(entry.name) + " " + size + when;
}

std::string wideCell(const pcside::dos::SearchRecord& entry) { return nameFields(entry.name) + "    "; }

std::string summaryLine(unsigned entries, uint64_t freeBytes) {
  char line[64];
  std::snprintf(line, sizeof line, "%9u File(s) %9llu bytes free", entries, static_cast<unsigned long long>(freeBytes));
  return line;
}

}  // namespace command

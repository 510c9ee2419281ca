// Append-only logs of records in a growing area of the machine (the short
// names given since power-on, the attributes kept for folders without
// extended attributes). Every program of the run appends to the same log
// and reads what the others appended since it last looked; only one program
// runs at a time, so there are no locks.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "pcside/machine.h"

namespace pcside {

// How far a program has read a log.
struct LogCursor {
  uint32_t chunk = 0;
  uint32_t offset = 0;  // in the chunk, after the last record read
  bool operator==(const LogCursor&) const = default;
};

// Calls `each` with every record after the cursor (up to `until`, a place
// a cursor had, when given), in order; the cursor is past a record when
// `each` gets it. A chunk or record that does not fit the file (a damaged
// machine) ends the log there. `at` is the record's offset in the file.
void readNewRecords(const MachineArea& log, LogCursor& cursor,
                    const std::function<void(std::string_view record, uint64_t at)>& each,
                    const LogCursor* until = nullptr);

// Appends a record and moves the cursor past it; the cursor must be at the
// log's end (all of it read). A full chunk gives way to a new one, twice as
// large, at the end of the file. False (nothing appended) when the cursor is
// behind or the file cannot grow. `at`, when given, is the record's offset.
bool appendRecord(MachineArea& log, LogCursor& cursor, std::string_view record, uint64_t* at = nullptr);

// The log's chunks lie after the fixed part and inside a file of fileBytes.
bool areaFits(const MachineArea& log, uint64_t fileBytes);

}  // namespace pcside

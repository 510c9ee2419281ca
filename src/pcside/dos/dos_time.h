// DOS packed dates and times of host files.
#pragma once

#include <cstdint>
#include <ctime>

namespace pcside::dos {

// A host time in local time, packed, clamped to 1980-01-01 00:00:00 ...
// 2107-12-31 23:59:58 (the range a packed date holds).
void packHostTime(time_t when, uint16_t& time, uint16_t& date);

// The host time of a packed date and time (local time).
time_t unpackHostTime(uint16_t time, uint16_t date);

}  // namespace pcside::dos

// Host files and times as tests set them up and read them back.
#pragma once

#include <ctime>
#include <string>

namespace testsupport {

// The whole file, byte for byte ("" when it cannot be read).
std::string readHostFile(const std::string& path);
// The local time of a date and time of day (daylight saving as the zone has it).
std::time_t localTime(int year, int month, int day, int hour, int minute, int second = 0);

}  // namespace testsupport

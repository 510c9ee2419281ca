/*
 * Reads host files back as raw bytes and converts local calendar dates to time stamps.
 */
#include "support/host_files.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::string readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace testsupport

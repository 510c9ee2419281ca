/*
 * Converts between host times and DOS packed dates and times, and runs the machine's clock as an
 * offset from the host's. packHostTime gets its fields from localTime, which keeps the last
 * quarter of an hour it converted in static variables shared by its calls. setNow stores the
 * offset that now adds to the host time, so setting the DOS clock leaves the host's alone.
 */
#include "pcside/dos/dos_time.h"

#include <sys/time.h>

#include "pcside/dos/dos.h"
#include "pcside/machine.h"

namespace pcside::dos {

// The year takes the top seven bits, the month four and the day five: 2024-03-15 is 44 << 9 | 3 <<
// 5 | 15 = 22639.
uint16_t packDate(int year, int month, int day) {
  if (year < 1980) return packDate(1980, 1, 1);
  if (year > 2107) return packDate(2107, 12, 31);
  return static_cast<uint16_t>(((year - 1980) << 9) | ((month & 15) << 5) | (day & 31));
}

// Seconds are kept in steps of two, so 13:45:31 packs as 13 << 11 | 45 << 5 | 15 = 28079 and reads
// back as 13:45:30.
uint16_t packTime(int hour, int minute, int second) {
  return static_cast<uint16_t>(((hour & 31) << 11) | ((minute & 63) << 5) | ((second / 2) & 31));
}

namespace {

// The local time of when. A folder's files mostly share a quarter of an
// hour, and no time zone changes its offset within one (offsets and their
// changes come in whole quarters), so one conversion per quarter will do.
struct tm localTime(time_t when) {
  // No multiple of 900 equals -1, so the first call always converts.
  static time_t quarterStart = -1;
  static struct tm atStart {};
  // The second modulo rounds down for times before 1970 as well: -1 belongs to the quarter
  // starting at -900.
  time_t quarter = when - ((when % 900) + 900) % 900;
  if (quarter != quarterStart) {
    localtime_r(&quarter, &atStart);
    quarterStart = quarter;
  }
  if (atStart.tm_sec != 0 || atStart.tm_min % 15 != 0) {  // an offset off the quarters: no shortcut
    struct tm exact {};
    localtime_r(&when, &exact);
    return exact;
  }
  struct tm local = atStart;
  int into = static_cast<int>(when - quarter);
  // The minutes cannot overflow into the hour: the quarter starts at 45 at the latest and at most
  // 14 are added.
  local.tm_min += into / 60;
  local.tm_sec = into % 60;
  return local;
}

}  // namespace

void packHostTime(time_t when, uint16_t& time, uint16_t& date) {
  struct tm local = localTime(when);
  int year = local.tm_year + 1900;
  if (year < 1980) {
    date = packDate(1980, 1, 1);
    time = packTime(0, 0, 0);
  } else if (year > 2107) {
    date = packDate(2107, 12, 31);
    time = packTime(23, 59, 58);
  } else {
    date = packDate(year, local.tm_mon + 1, local.tm_mday);
    time = packTime(local.tm_hour, local.tm_min, local.tm_sec);
  }
}

time_t unpackHostTime(uint16_t time, uint16_t date) {
  struct tm local {};
  local.tm_year = (date >> 9) + 80;
  local.tm_mon = ((date >> 5) & 15) - 1;
  local.tm_mday = date & 31;
  local.tm_hour = time >> 11;
  local.tm_min = (time >> 5) & 63;
  local.tm_sec = (time & 31) * 2;
  // Lets mktime work out whether summer time applies on that date.
  local.tm_isdst = -1;
  return mktime(&local);
}

DateTime now() {
  struct timeval tv {};
  gettimeofday(&tv, nullptr);
  time_t pc = tv.tv_sec + static_cast<time_t>(machine().clockOffsetSeconds);
  struct tm local {};
  localtime_r(&pc, &local);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     static_cast<int>(tv.tv_usec / 10000)};
}

void setNow(const DateTime& when) {
  struct tm local {};
  local.tm_year = when.year - 1900;
  local.tm_mon = when.month - 1;
  local.tm_mday = when.day;
  local.tm_hour = when.hour;
  local.tm_min = when.minute;
  local.tm_sec = when.second;
  local.tm_isdst = -1;
  time_t pc = mktime(&local);
  if (pc == static_cast<time_t>(-1)) return;
  machine().clockOffsetSeconds = static_cast<int64_t>(pc) - static_cast<int64_t>(time(nullptr));
}

}  // namespace pcside::dos

// ATIME: the PC clock takes the Amiga's battery clock, which on this
// machine is the host clock.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "outside/janus/report.h"
#include "outside/janus/tail_words.h"
#include "outside/janus/utilities.h"
#include "pcside/dos/dos.h"

namespace janus {

void atime(const std::string& tail) {
  TailWords t = splitTail(tail);
  if (!t.words.empty() || !t.options.empty()) fail("ATIME", "Usage: ATIME (no parameters)");
  // Seconds and hundredths both come from this single reading, so they belong to the same moment.
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds within the second, cut down to hundredths: 567 ms gives 56.
  auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  std::tm local {};
  localtime_r(&seconds, &local);
  // tm counts years from 1900 and months from 0, hence the two corrections. The time is the host's
  // local time, not UTC.
  pcside::dos::DateTime when{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min,         local.tm_sec,      static_cast<int>(hundredths)};
  pcside::dos::setNow(when);
  // With a four-digit year the line takes 69 characters, well inside the buffer.
  char text[96];
  std::snprintf(text, sizeof text, "ATIME: PC date and time set from the Amiga clock: %02d-%02d-%04d %02d:%02d:%02d",
                when.month, when.day, when.year, when.hour, when.minute, when.second);
  reportLine(text);
}

}  // namespace janus

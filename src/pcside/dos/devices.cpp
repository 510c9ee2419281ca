#include "pcside/dos/devices.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "pcside/console.h"
#include "pcside/keyboard.h"
#include "pcside/printer/lpt1.h"

namespace pcside::dos {
namespace {

constexpr size_t kLineLimit = 127;  // the characters of a DOS input line, CR not counted
std::string g_consoleLine;          // typed but not yet read

// A line from the keyboard, echoed, with Backspace; ends with CR LF.
void readConsoleLine() {
  std::string line;
  for (;;) {
    uint8_t c = keyboard::readKey();
    if (c == 0) {
      keyboard::readKey();  // an extended key: no character for a line
    } else if (c == 13) {
      console::dosWrite("\r\n");
      g_consoleLine = line + "\r\n";
      return;
    } else if (c == 8) {
      if (!line.empty()) {
        line.pop_back();
        console::dosWrite("\b \b");
      }
    } else if (line.size() >= kLineLimit) {
      console::dosWrite("\a");
    } else {
      line += static_cast<char>(c);
      console::dosWrite(c == 26 ? std::string_view("^Z") : std::string_view(&line.back(), 1));
    }
  }
}

// CLOCK$ speaks six bytes: days since 1980-01-01, minutes, hours,
// hundredths, seconds.
size_t readClock(uint8_t* out, size_t count) {
  DateTime t = now();
  struct tm day {};
  day.tm_year = t.year - 1900;
  day.tm_mon = t.month - 1;
  day.tm_mday = t.day;
  day.tm_hour = 12;
  struct tm epoch {};
  epoch.tm_year = 80;
  epoch.tm_mday = 1;
  epoch.tm_hour = 12;
  long days = static_cast<long>(std::difftime(timegm(&day), timegm(&epoch)) / 86400);
  uint8_t bytes[6] = {static_cast<uint8_t>(days & 0xFF), static_cast<uint8_t>(days >> 8),
                      static_cast<uint8_t>(t.minute),    static_cast<uint8_t>(t.hour),
                      static_cast<uint8_t>(t.hundredths), static_cast<uint8_t>(t.second)};
  size_t n = std::min<size_t>(count, sizeof bytes);
  std::memcpy(out, bytes, n);
  return n;
}

bool writeClock(const uint8_t* in, size_t count) {
  if (count < 6) return false;
  time_t base = 315532800 + static_cast<time_t>(in[0] | (in[1] << 8)) * 86400;  // 1980-01-01 UTC
  struct tm day {};
  gmtime_r(&base, &day);
  setNow(DateTime{day.tm_year + 1900, day.tm_mon + 1, day.tm_mday, in[3], in[2], in[5], in[4]});
  return true;
}

}  // namespace

int deviceRead(OpenFile& file, void* buffer, size_t count, size_t& done) {
  done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  switch (file.device) {
    case DeviceKind::Console:
      if (count == 0) return kOk;
      if (g_consoleLine.empty()) readConsoleLine();
      done = std::min(count, g_consoleLine.size());
      std::memcpy(out, g_consoleLine.data(), done);
      g_consoleLine.erase(0, done);
      return kOk;
    case DeviceKind::Clock:
      done = readClock(out, count);
      return kOk;
    default:
      return kOk;  // nothing to read: the end of the input at once
  }
}

int deviceWrite(OpenFile& file, const void* buffer, size_t count, size_t& done) {
  done = 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  switch (file.device) {
    case DeviceKind::Console:
      console::dosWrite(std::string_view(reinterpret_cast<const char*>(in), count));
      break;
    case DeviceKind::Null:
      break;
    case DeviceKind::Printer:
      // Raw and cooked mode send the same bytes: nothing is translated.
      if (count > 0 && !printer::write(in, count)) return kWriteFault;
      break;
    case DeviceKind::Clock:
      if (!writeClock(in, count)) return kWriteFault;
      break;
    default:
      return kWriteFault;  // no such port on this machine
  }
  done = count;
  return kOk;
}

}  // namespace pcside::dos

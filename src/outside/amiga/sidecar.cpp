/*
 * Converts between the one-line text of a sidecar and its fields, and between Amiga names and
 * names the host can store. Parsing is strict about column positions and gives nothing for a line
 * that does not fit, while formatting writes the same columns. Both directions of the name
 * conversion ask one shared test which characters are escaped, so they must keep agreeing on it.
 */
#include "outside/amiga/sidecar.h"

#include <cstdio>

namespace amiga {
namespace {

// hsparwed, highest bit first; r w e d show when they are allowed.
constexpr char kFlagLetters[] = "hsparwed";

// The argument is unsigned so that bytes from 0x80 up, as in UTF-8, do not pass for control codes;
// they stay unescaped.
bool escaped(unsigned char c) {
  return c < 0x20 || c == 0x7F || std::string_view("\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// Upper-case digits give -1, so "%3A" is left as it stands while "%3a" is decoded.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Does no bounds check; the caller must know that from + count lies within the text.
bool digits(std::string_view text, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

// The 31 characters required are 8 flags, a blank and 22 of date and time, which also makes every
// fixed index below valid.
std::optional<Sidecar> parseSidecar(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  // "----rwed YYYY-MM-DD HH:MM:SS.hh" and then, after a blank, the comment.
  if (text.size() < 31 || text[8] != ' ') return std::nullopt;
  Sidecar s;
  for (int i = 0; i < 8; ++i) {
    char c = text[static_cast<size_t>(i)];
    uint32_t bit = 1u << (7 - i);
    bool shown = c == kFlagLetters[i] || c == kFlagLetters[i] - 'a' + 'A';
    if (!shown && c != '-') return std::nullopt;
    bool refusedWhenShown = i < 4;  // h s p a are set when shown
    // The upper four bits are set when their letter shows, the lower four when it is missing.
    // "----rwed" thus gives 0, and "----r-ed" gives 4, as w at i = 5 has bit 1 << 2.
    if (shown == refusedWhenShown) s.protection |= bit;
  }
  std::string_view date = text.substr(9, 22);
  if (!digits(date, 0, 4) || date[4] != '-' || !digits(date, 5, 2) || date[7] != '-' || !digits(date, 8, 2) ||
      date[10] != ' ' || !digits(date, 11, 2) || date[13] != ':' || !digits(date, 14, 2) || date[16] != ':' ||
      !digits(date, 17, 2) || date[19] != '.' || !digits(date, 20, 2))
    return std::nullopt;
  auto number = [&](size_t at, size_t count) { return std::stoi(std::string(date.substr(at, count))); };
  std::tm local {};
  local.tm_year = number(0, 4) - 1900;
  local.tm_mon = number(5, 2) - 1;
  local.tm_mday = number(8, 2);
  local.tm_hour = number(11, 2);
  local.tm_min = number(14, 2);
  local.tm_sec = number(17, 2);
  // -1 leaves it to mktime to find out whether daylight saving time held on that date.
  local.tm_isdst = -1;
  s.modified = std::mktime(&local);
  if (s.modified == -1) return std::nullopt;
  // The hundredths were checked as digits but are not kept, since time_t is used here in whole
  // seconds. A line may end right after them; otherwise a blank must come before the comment.
  if (text.size() > 31 && text[31] != ' ') return std::nullopt;
  if (text.size() > 32) s.comment = std::string(text.substr(32));
  return s;
}

std::string formatSidecar(const Sidecar& s) {
  std::string flags;
  for (int i = 0; i < 8; ++i) {
    bool set = s.protection & (1u << (7 - i));
    bool shown = i < 4 ? set : !set;
    flags += shown ? kFlagLetters[i] : '-';
  }
  std::tm local {};
  localtime_r(&s.modified, &local);
  char date[64];
  std::snprintf(date, sizeof date, " %04d-%02d-%02d %02d:%02d:%02d.00 ", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return flags + date + s.comment + "\n";
}

bool isSidecarName(std::string_view hostName) {
  // Strictly longer, so the bare suffix with no file name before it does not count.
  return hostName.size() > kSidecarSuffix.size() &&
         hostName.substr(hostName.size() - kSidecarSuffix.size()) == kSidecarSuffix;
}

std::string escapeHostName(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (escaped(static_cast<unsigned char>(c))) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string unescapeHostName(std::string_view hostName) {
  std::string out;
  for (size_t i = 0; i < hostName.size(); ++i) {
    if (hostName[i] == '%' && i + 2 < hostName.size()) {
      int high = hexValue(hostName[i + 1]), low = hexValue(hostName[i + 2]);
      // A code is decoded only if escaping would have produced it: "a%3ab" becomes "a:b", but
      // "%41" stays, because "A" is never escaped.
      if (high >= 0 && low >= 0 && escaped(static_cast<unsigned char>(high * 16 + low))) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += hostName[i];
  }
  return out;
}

}  // namespace amiga

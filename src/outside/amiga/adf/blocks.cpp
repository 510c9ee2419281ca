/*
 * Reads and writes the basic pieces of Amiga disk blocks: big-endian longs, checksums, hashed
 * names, dates and length-prefixed texts. The functions keep no state and work on a caller's block
 * pointer plus a byte offset, without checking that the offset lies inside the block. Checksums
 * cover the finished contents, so they have to be set after the last change to a block. Name
 * lookup rests on hashOf and sameName folding case alike, and dates pass through the host's local
 * time.
 */
#include "outside/amiga/adf/blocks.h"

#include <algorithm>
#include <cstring>

#include "pcside/cp437.h"

namespace amiga::adf {

uint32_t getLong(const uint8_t* block, size_t offset) {
  const uint8_t* p = block + offset;
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void putLong(uint8_t* block, size_t offset, uint32_t value) {
  uint8_t* p = block + offset;
  p[0] = static_cast<uint8_t>(value >> 24);
  p[1] = static_cast<uint8_t>(value >> 16);
  p[2] = static_cast<uint8_t>(value >> 8);
  p[3] = static_cast<uint8_t>(value);
}

uint32_t blockChecksum(const uint8_t* block, size_t checksumOffset) {
  uint32_t sum = 0;
  for (size_t offset = 0; offset < kBlockSize; offset += 4)
    if (offset != checksumOffset) sum += getLong(block, offset);
  // Unsigned negation wraps: if the other longs add up to 2, the result is 0xFFFFFFFE, and all of
  // them together give 0.
  return static_cast<uint32_t>(-sum);
}

bool checksumRight(const uint8_t* block, size_t checksumOffset) {
  return getLong(block, checksumOffset) == blockChecksum(block, checksumOffset);
}

void setChecksum(uint8_t* block, size_t checksumOffset) {
  putLong(block, checksumOffset, blockChecksum(block, checksumOffset));
}

uint32_t bootChecksum(const uint8_t* boot) {
  uint32_t sum = 0;
  for (size_t offset = 0; offset < 2 * kBlockSize; offset += 4) {
    // The long at offset 4 holds the checksum itself.
    if (offset == 4) continue;
    uint32_t value = getLong(boot, offset);
    uint32_t before = sum;
    sum += value;
    // A sum smaller than before has overflowed, and the lost carry is added back at the bottom:
    // 0xFFFFFFFF plus 2 wraps to 1 and becomes 2.
    if (sum < before) ++sum;
  }
  return ~sum;
}

uint8_t foldCase(uint8_t c, bool international) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  // In Latin-1 these capitals lie 32 below their small letters, so 0xE9 becomes 0xC9. 0xF7 is the
  // division sign and 0xFF has no capital in Latin-1, so both stay as they are.
  if (international && c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 32);
  return c;
}

bool sameName(std::string_view a, std::string_view b, bool international) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldCase(static_cast<uint8_t>(a[i]), international) != foldCase(static_cast<uint8_t>(b[i]), international))
      return false;
  return true;
}

// The hash starts from the length and is cut to 11 bits at each character. "A" gives 1 * 13 + 65 =
// 78, and 78 % 72 is slot 6; "a" folds to the same slot. The international flag must match the
// disk's, or accented names are looked for in the wrong chain.
int hashOf(std::string_view name, bool international) {
  uint32_t hash = static_cast<uint32_t>(name.size());
  for (char c : name) hash = (hash * 13 + foldCase(static_cast<uint8_t>(c), international)) & 0x7FF;
  return static_cast<int>(hash % kHashSize);
}

std::optional<std::string> latin1ToCp437(std::string_view latin1) {
  std::string out;
  for (char c : latin1) {
    uint8_t code = static_cast<uint8_t>(c);
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return std::nullopt;
    // Latin-1 codes equal their Unicode code points, so the byte goes in directly. One character
    // without a counterpart refuses the whole text.
    std::optional<uint8_t> shown = pcside::unicodeToCp437(code);
    if (!shown) return std::nullopt;
    out += static_cast<char>(*shown);
  }
  return out;
}

std::optional<std::string> cp437ToLatin1(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    uint8_t code = static_cast<uint8_t>(c);
    // Codes below 0x20 are turned into 0 so that the range test below refuses them.
    char32_t u = code < 0x20 ? 0 : pcside::cp437ToUnicode(code);
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u > 0xFF) return std::nullopt;
    out += static_cast<char>(u);
  }
  return out;
}

namespace {

// 1 January 1978 as a count of days since 1 January 1970.
constexpr int64_t kEpochDays = 2922;

// Days since 1 January 1970. Years are counted from March, which puts the leap day last, and
// grouped in eras of 400 years or 146097 days. For 1 January 1978, y becomes 1977, era 4, yoe 377,
// doy 306 and doe 138002; 584388 + 138002 - 719468 is 2922, the value of kEpochDays.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

DiskDate diskDate(std::time_t when) {
  std::tm local {};
  localtime_r(&when, &local);
  int64_t days = daysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                               static_cast<unsigned>(local.tm_mday)) - kEpochDays;
  // The disk cannot hold a date before 1978; such a time becomes day 0, minute 0, tick 0.
  if (days < 0) return {};
  DiskDate d;
  d.days = static_cast<uint32_t>(days);
  d.minutes = static_cast<uint32_t>(local.tm_hour * 60 + local.tm_min);
  d.ticks = static_cast<uint32_t>(local.tm_sec * 50);
  return d;
}

std::time_t hostTime(const DiskDate& date) {
  // Days far past any real disk are cut, so the sums below cannot overflow.
  int64_t days = std::min<int64_t>(date.days, 1'000'000) + kEpochDays;
  // The calendar date of that day, then mktime takes it as local time.
  int64_t z = days + 719468;
  // The reverse of daysFromCivil. Disk day 0 gives z = 722390, era 4, doe 138002, yoe 377, doy
  // 306, mp 10 and so d = 1, m = 1; January and February belong to the next calendar year, hence
  // 1978.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = static_cast<int64_t>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  unsigned d = doy - (153 * mp + 2) / 5 + 1;
  unsigned m = mp < 10 ? mp + 3 : mp - 9;
  std::tm local {};
  local.tm_year = static_cast<int>(y + (m <= 2) - 1900);
  local.tm_mon = static_cast<int>(m) - 1;
  local.tm_mday = static_cast<int>(d);
  // Values read from a disk may be out of range; minutes stop at 23:59 and ticks at 2999, which is
  // second 59.
  uint32_t minutes = std::min<uint32_t>(date.minutes, 24 * 60 - 1);
  local.tm_hour = static_cast<int>(minutes / 60);
  local.tm_min = static_cast<int>(minutes % 60);
  local.tm_sec = static_cast<int>(std::min<uint32_t>(date.ticks, 50 * 60 - 1) / 50);
  // Lets mktime decide whether daylight saving time applied on that date.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

DiskDate readDate(const uint8_t* block, size_t offset) {
  return {getLong(block, offset), getLong(block, offset + 4), getLong(block, offset + 8)};
}

void writeDate(uint8_t* block, size_t offset, const DiskDate& date) {
  putLong(block, offset, date.days);
  putLong(block, offset + 4, date.minutes);
  putLong(block, offset + 8, date.ticks);
}

std::optional<std::string> readText(const uint8_t* block, size_t offset, size_t longest) {
  size_t length = block[offset];
  if (length > longest) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(block + offset + 1), length);
}

void writeText(uint8_t* block, size_t offset, std::string_view text, size_t longest) {
  size_t length = std::min(text.size(), longest);
  // Clears the length byte and the whole field, so nothing of a longer earlier text remains behind
  // a shorter one.
  std::memset(block + offset, 0, longest + 1);
  block[offset] = static_cast<uint8_t>(length);
  std::memcpy(block + offset + 1, text.data(), length);
}

}  // namespace amiga::adf

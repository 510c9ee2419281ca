/*
 * Converts names between three forms: host names in UTF-8, DOS names in code page 437 with a dot,
 * and the FCB form of eleven blank-padded bytes without one. Typed names pass through
 * canonicalName or patternFcb, names from host folders through validHostName, or through
 * shortNameStem and numberedShortName when a short name has to be made up. matches compares two
 * FCB forms byte by byte, so both sides must already be in capitals.
 */
#include "pcside/dos/names.h"

#include <cstring>

#include "pcside/cp437.h"
#include "pcside/text.h"

namespace pcside::dos::names {
namespace {

constexpr std::string_view kDevices[] = {"CON",  "NUL",  "PRN",  "AUX",  "COM1", "COM2",
                                         "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

// Decodes one UTF-8 character at text[pos]; nothing for a malformed one
// (pos then moves on by one byte).
std::optional<char32_t> nextUtf8(std::string_view text, size_t& pos) {
  uint8_t b = static_cast<uint8_t>(text[pos++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
  if (extra < 0 || pos + extra > text.size()) return std::nullopt;
  // The mask keeps the lead byte's data bits: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes. For C3 A9 that is 3, then 3 * 64 + 0x29 = 0xE9.
  char32_t c = b & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    uint8_t cont = static_cast<uint8_t>(text[pos + i]);
    if ((cont & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (cont & 0x3F);
  }
  pos += extra;
  // Refuses overlong forms, so a character has one encoding only: E0 80 80 would give 0 and is
  // turned down.
  if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF))) return std::nullopt;
  return c;
}

// The host name as code page 437 bytes; a byte that is no character of the
// code page becomes 0 (never valid in a name).
std::string hostToCp437(std::string_view host) {
  std::string out;
  out.reserve(host.size());
  size_t pos = 0;
  while (pos < host.size()) {
    auto c = nextUtf8(host, pos);
    std::optional<uint8_t> code = c ? unicodeToCp437(*c) : std::nullopt;
    out += static_cast<char>(code.value_or(0));
  }
  return out;
}

// Fills one field of an FCB pattern from typed text; false on a character
// that cannot stand in a pattern.
bool fillField(std::string_view text, char* field, size_t width) {
  size_t out = 0;
  for (char ch : text) {
    uint8_t c = upper(static_cast<uint8_t>(ch));
    if (c == '*') {
      while (out < width) field[out++] = '?';
      // Text behind a star is ignored, not even checked: A*B fills an eight-byte field with A and
      // seven question marks.
      return true;
    }
    if (c != '?' && !isNameChar(c)) return false;
    // Characters beyond the width are still checked but then dropped.
    if (out < width) field[out++] = static_cast<char>(c);
  }
  return true;
}

}  // namespace

uint8_t upper(uint8_t c) { return pcside::text::dosUpper(c); }

std::string upper(std::string_view text) { return pcside::text::dosUpper(text); }

// Small letters pass, so callers put names in capitals first. Every byte from 0x80 up is accepted,
// while the blank, control characters and both wildcards are not.
bool isNameChar(uint8_t c) {
  if (c >= 0x80) return true;
  if (c <= 0x20 || c == 0x7F) return false;
  switch (c) {
    case '"': case '*': case '+': case ',': case '.': case '/': case ':': case ';': case '<':
    case '=': case '>': case '?': case '[': case '\\': case ']': case '|':
      return false;
    default:
      return true;
  }
}

bool hasWildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

namespace {

// Whether a name in capitals is a device's, with or without an extension.
bool namesDevice(std::string_view capitals) {
  // The extension does not count, so CON.TXT names the device as much as CON does. The whole base
  // must be equal: CONSOLE is an ordinary name.
  std::string_view base = capitals.substr(0, capitals.find('.'));
  for (std::string_view d : kDevices)
    if (base == d) return true;
  return false;
}

// Whether every byte is a printable ASCII character, the same in code page 437.
bool plainAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) >= 0x7F) return false;
  return true;
}

}  // namespace

std::string deviceName(std::string_view name) {
  std::string base = upper(name.substr(0, name.find('.')));
  return namesDevice(base) ? base : "";
}

// Long parts are cut, not refused: readme.text becomes README.TEX. A trailing dot is dropped,
// while a second dot, an empty base or a wildcard gives nothing. The characters are checked before
// the cut, so a bad one counts even where it would have been cut off.
std::optional<std::string> canonicalName(std::string_view typed) {
  size_t dot = typed.find('.');
  std::string_view name = typed.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : typed.substr(dot + 1);
  if (name.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  std::string out = upper(name);
  std::string outExt = upper(ext);
  for (char c : out + outExt)
    if (!isNameChar(static_cast<uint8_t>(c))) return std::nullopt;
  out.resize(std::min<size_t>(out.size(), 8));
  if (!outExt.empty()) out += "." + outExt.substr(0, 3);
  return out;
}

std::optional<Fcb> patternFcb(std::string_view typed) {
  // The two directory entries consist of dots, which the split below would take for separators.
  if (typed == "." || typed == "..") return nameFcb(typed);
  if (typed.empty()) return std::nullopt;
  Fcb fcb;
  // Without a dot the extension stays blank, so * matches only names that have none, while *.*
  // fills all eleven bytes with question marks.
  fcb.fill(' ');
  size_t dot = typed.find('.');
  if (!fillField(typed.substr(0, dot), fcb.data(), 8)) return std::nullopt;
  if (dot != std::string_view::npos) {
    std::string_view ext = typed.substr(dot + 1);
    if (ext.find('.') != std::string_view::npos || !fillField(ext, fcb.data() + 8, 3)) return std::nullopt;
  }
  return fcb;
}

// Expects a name already in canonical form: nothing is put in capitals or checked, and longer
// parts are cut.
Fcb nameFcb(std::string_view dosName) {
  Fcb fcb;
  fcb.fill(' ');
  if (dosName == "." || dosName == "..") {
    std::memcpy(fcb.data(), dosName.data(), dosName.size());
    return fcb;
  }
  size_t dot = dosName.find('.');
  std::string_view name = dosName.substr(0, dot);
  std::memcpy(fcb.data(), name.data(), std::min<size_t>(name.size(), 8));
  if (dot != std::string_view::npos) {
    std::string_view ext = dosName.substr(dot + 1);
    std::memcpy(fcb.data() + 8, ext.data(), std::min<size_t>(ext.size(), 3));
  }
  return fcb;
}

// Only trailing blanks are dropped, and the dot appears only with an extension. A volume label
// goes through the same split, so MYDISKLABEL reads MYDISKLA.BEL.
std::string fcbText(const Fcb& fcb) {
  // Built in place: a search gives every name it finds this way.
  size_t name = 8, ext = 3;
  while (name > 0 && fcb[name - 1] == ' ') --name;
  while (ext > 0 && fcb[8 + ext - 1] == ' ') --ext;
  std::string text(fcb.data(), name);
  if (ext > 0) text.append(1, '.').append(fcb.data() + 8, ext);
  return text;
}

bool matches(const Fcb& pattern, const Fcb& name) {
  for (size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

// Unlike canonicalName, this refuses what does not fit instead of cutting it, so two long host
// names cannot fall together on one DOS name. Lengths are counted in code page 437 bytes, where an
// accented letter is one. The result is in capitals.
std::optional<std::string> validHostName(std::string_view hostName) {
  // Every folder read asks this of every name: most are plain ASCII.
  std::string out = plainAscii(hostName) ? std::string(hostName) : hostToCp437(hostName);
  size_t dot = out.find('.');
  std::string_view name = std::string_view(out).substr(0, dot);
  std::string_view ext = dot == std::string::npos ? std::string_view{} : std::string_view(out).substr(dot + 1);
  if (name.empty() || name.size() > 8 || ext.size() > 3 || ext.find('.') != std::string_view::npos)
    return std::nullopt;
  if (dot != std::string::npos && ext.empty()) return std::nullopt;  // "NAME." is no 8.3 name
  for (char& c : out) {
    c = static_cast<char>(upper(static_cast<uint8_t>(c)));
    if (c != '.' && !isNameChar(static_cast<uint8_t>(c))) return std::nullopt;
  }
  // A file named like a device could never be opened by that name.
  if (namesDevice(out)) return std::nullopt;
  return out;
}

ShortNameStem shortNameStem(std::string_view hostName) {
  size_t start = hostName.find_first_not_of('.');
  std::string_view rest = start == std::string_view::npos ? std::string_view{} : hostName.substr(start);
  size_t dot = rest.rfind('.');
  std::string_view base = rest.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  auto shorten = [](std::string_view part, size_t limit) {
    std::string out;
    for (char c : hostToCp437(part)) {
      if (out.size() == limit) break;
      uint8_t u = upper(static_cast<uint8_t>(c));
      out += isNameChar(u) ? static_cast<char>(u) : '_';
    }
    return out;
  };
  ShortNameStem stem{shorten(base, 8), shorten(ext, 3)};
  // A name of nothing but dots leaves no base, and a DOS name needs one.
  if (stem.base.empty()) stem.base = "_";
  return stem;
}

std::string numberedShortName(const ShortNameStem& stem, int number) {
  std::string tail = "~" + std::to_string(number);
  // The number takes its room from the base: LONGNAME with 12 becomes LONGN~12.
  size_t keep = tail.size() >= 8 ? 0 : 8 - tail.size();
  std::string name = stem.base.substr(0, keep) + tail;
  return stem.ext.empty() ? name : name + "." + stem.ext;
}

// The way back from code page 437 to UTF-8. ASCII bytes and the case of letters stay as they are.
std::string hostNameFor(std::string_view dosName) {
  std::string out;
  for (char c : dosName) {
    uint8_t u = static_cast<uint8_t>(c);
    if (u < 0x80) out += c;
    else appendUtf8(out, cp437ToUnicode(u));
  }
  return out;
}

}  // namespace pcside::dos::names

// DOS file names: the 8.3 form, wildcard patterns, device names, and the
// short names that host names get.
//
// DOS names here are code page 437 bytes, upper case, "NAME.EXT" (no dot
// when there is no extension). Host names are UTF-8 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pcside::dos::names {

// The 11-character form DOS matches with: name padded to 8, extension to 3.
using Fcb = std::array<char, 11>;

// Upper case as DOS makes it in code page 437: accented letters take their
// capital in the code page, or the plain capital where it has none.
uint8_t upper(uint8_t c);
std::string upper(std::string_view text);

// A character DOS allows in a name or extension (wildcards excluded).
bool isNameChar(uint8_t c);
bool hasWildcards(std::string_view text);

// The device a name stands for ("NUL" for "nul.txt"), "" when it is none.
std::string deviceName(std::string_view name);

// What the user typed as one path component, as the DOS name it stands for:
// upper case, cut to 8.3 as DOS cuts it. Fails on wildcards, forbidden
// characters, a second dot, an empty name, "." and "..".
std::optional<std::string> canonicalName(std::string_view typed);

// A search pattern (the last component of a search path) in FCB form:
// `*` fills the rest of its field with `?`; "." and ".." stand for themselves.
std::optional<Fcb> patternFcb(std::string_view typed);

// A DOS name ("NAME.EXT", ".", "..") in FCB form.
Fcb nameFcb(std::string_view dosName);
// "NAME.EXT" from an FCB form (trailing blanks of each field dropped).
std::string fcbText(const Fcb& fcb);

// `?` matches any character, the blank padding too.
bool matches(const Fcb& pattern, const Fcb& name);

// The DOS name of a host name that already is a valid 8.3 name in any case
// (upper-cased); nothing for every other host name.
std::optional<std::string> validHostName(std::string_view hostName);

// The pieces of a generated short name: the host name's characters before
// and after its last dot, upper case, forbidden characters as `_`.
struct ShortNameStem {
  std::string base;  // never empty
  std::string ext;   // at most 3 characters
};
ShortNameStem shortNameStem(std::string_view hostName);
// BASE~N.EXT with the base cut so that the name part stays 8 characters.
std::string numberedShortName(const ShortNameStem& stem, int number);

// The host name for a DOS name (code page 437 to UTF-8).
std::string hostNameFor(std::string_view dosName);

}  // namespace pcside::dos::names

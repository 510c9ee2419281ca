#include "pcside/hostrun/glyph_match.h"

#include "pcside/cp437.h"

namespace pcside::hostrun {
namespace {

// Latin-1 and Latin Extended-A letters code page 437 lacks, as their base
// letters; index = code - 0xC0.
constexpr char kLatin1Base[] =
    "AAAAAAACEEEEIIII"   // C0-CF
    "DNOOOOOxOUUUUYTs"   // D0-DF
    "aaaaaaaceeeeiiii"   // E0-EF
    "dnooooo/ouuuuyty";  // F0-FF

struct Alike {
  char32_t from;
  char32_t to;
};

// Look-alikes that code page 437 has.
constexpr Alike kAlikes[] = {
    {0x2018, '\''}, {0x2019, '\''}, {0x201A, ','},  {0x201B, '\''}, {0x201C, '"'},  {0x201D, '"'},
    {0x201E, '"'},  {0x2032, '\''}, {0x2033, '"'},  {0x2010, '-'},  {0x2011, '-'},  {0x2012, '-'},
    {0x2013, '-'},  {0x2014, '-'},  {0x2015, '-'},  {0x2212, '-'},  {0x2026, '.'},  {0x2039, '<'},
    {0x203A, '>'},  {0x00AD, '-'},  {0x00A9, 'c'},  {0x00AE, 'R'},  {0x2122, 'T'},  {0x00B4, '\''},
    {0x02C6, '^'},  {0x02DC, '~'},  {0x2002, ' '},  {0x2003, ' '},  {0x2009, ' '},  {0x200A, ' '},
    {0x202F, ' '},  {0x2044, '/'},  {0x00D7, 'x'},
    // Heavy and rounded box drawing as the light lines.
    {0x2501, 0x2500}, {0x2503, 0x2502}, {0x250F, 0x250C}, {0x2513, 0x2510}, {0x2517, 0x2514},
    {0x251B, 0x2518}, {0x2523, 0x251C}, {0x252B, 0x2524}, {0x2533, 0x252C}, {0x253B, 0x2534},
    {0x254B, 0x253C}, {0x256D, 0x250C}, {0x256E, 0x2510}, {0x256F, 0x2518}, {0x2570, 0x2514},
    {0x2504, 0x2500}, {0x2505, 0x2500}, {0x2508, 0x2500}, {0x2509, 0x2500}, {0x254C, 0x2500},
    {0x2506, 0x2502}, {0x2507, 0x2502}, {0x250A, 0x2502}, {0x250B, 0x2502}, {0x254E, 0x2502},
    // Other arrows, blocks and marks.
    {0x2B06, 0x2191}, {0x2B07, 0x2193}, {0x2B05, 0x2190}, {0x27A1, 0x2192}, {0x25B6, 0x25BA},
    {0x25C0, 0x25C4}, {0x25CF, 0x2022}, {0x2713, 0x221A}, {0x2714, 0x221A},
};

}  // namespace

uint8_t nearestCp437(char32_t c) {
  if (c == 0) return ' ';
  if (auto code = unicodeToCp437(c)) return *code;
  if (c >= 0xC0 && c <= 0xFF) return static_cast<uint8_t>(kLatin1Base[c - 0xC0]);
  for (const Alike& a : kAlikes)
    if (a.from == c)
      if (auto code = unicodeToCp437(a.to)) return *code;
  return '?';
}

}  // namespace pcside::hostrun

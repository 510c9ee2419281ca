/*
 * Looks up the help page number of a key in one of two fixed tables, one for plain characters and
 * one for extended keys. The search returns the first match, or 0 when the key is absent. The
 * tables stay apart because one byte can mean two keys: 65 is 'A' with page 6, but as a scan code
 * it is F7 with page 30.
 */
#include "help/cmdhelp/command_keys.h"

#include <array>
#include <cstddef>

namespace help {
namespace {

struct KeyPage {
  uint8_t key;
  int page;
};

// The numbers are positions in the page table of command_pages.cpp, so this table and the next
// must follow when a page moves there.
constexpr auto kCharacterPages = std::to_array<KeyPage>({
    {'A', 6},  {'B', 2},  {'C', 1},  {'D', 8},  {'E', 9},  {'F', 25}, {'G', 12},
    {'H', 11}, {'J', 19}, {'K', 13}, {'L', 5},  {'M', 3},  {'N', 4},  {'O', 14},
    {'P', 7},  {'Q', 32}, {27, 32},  {'R', 20}, {'S', 26}, {'T', 22}, {'U', 23},
    {'V', 16}, {'W', 21}, {'X', 10}, {'Y', 17}, {'Z', 18}, {' ', 24},
    {'-', 15}, {'=', 15}, {'\\', 15},
});

constexpr auto kScanCodePages = std::to_array<KeyPage>({
    {60, 27}, {61, 28}, {62, 29}, {63, 34},            // F2 .. F5
    {64, 30}, {65, 30}, {66, 30},                      // F6, F7, F8
    {67, 35}, {68, 36},                                // F9, F10
    {83, 31},                                          // DEL
    {30, 33}, {48, 33}, {46, 33}, {32, 33},            // ALT-A .. ALT-D
    {18, 33}, {33, 33}, {34, 33}, {35, 33},            // ALT-E .. ALT-H
});

template <std::size_t N>
int lookUp(const std::array<KeyPage, N>& table, uint8_t key) {
  for (const KeyPage& entry : table)
    if (entry.key == key) return entry.page;
  return 0;
}

}  // namespace

int PageForCharacter(uint8_t character) { return lookUp(kCharacterPages, character); }
int PageForScanCode(uint8_t scanCode) { return lookUp(kScanCodePages, scanCode); }

}  // namespace help

/*
 * Orders the shown list in place in ProgramState. SortStart is asked first and its result passed
 * to SortEntries, so that a parent entry keeps slot 1. Lists with fewer than two entries to sort
 * give a first gap of 0 and are left alone.
 */
#include "transfer/sort_entries.h"

#include <string>
#include <utility>

#include "transfer/program_state.h"

namespace skelvor {
namespace {

// A directory's "<" compares as code 1, below every character of a file
// name, so directories come first.
unsigned char SortKey(const ListEntry& e, size_t i) {
  char c = e[i];
  if (i == 1 && c == '<') return 1;
  // Only a to z are folded; codes above 127 compare unsigned and so sort after ASCII.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return static_cast<unsigned char>(c);
}

bool Less(const ListEntry& a, const ListEntry& b) {
  for (size_t i = 0; i < kEntryWidth; ++i) {
    unsigned char x = SortKey(a, i), y = SortKey(b, i);
    if (x != y) return x < y;
  }
  return false;
}

}  // namespace

void SortEntries(int first) {
  ProgramState& s = State();
  if (first < 1) first = 1;
  // Shell sort with halving gaps.
  for (int gap = (s.ListCount - first + 1) / 2; gap >= 1; gap /= 2) {
    for (int i0 = first; i0 <= s.ListCount - gap; ++i0) {
      int i = i0, j = i + gap;
      // The bound is tested before the slots are read: with first 1 and gap 3, a swap at i = 1
      // moves i to -2. Less is strict, so equal entries end the walk.
      while (i >= first && Less(s.ListEntries[j], s.ListEntries[i])) {
        std::swap(s.ListEntries[i], s.ListEntries[j]);
        j = i;
        i -= gap;
      }
    }
  }
}

int SortStart() {
  const ProgramState& s = State();
  if (s.ListCount >= 1) {
    const ListEntry& e = s.ListEntries[1];
    if (std::string(e.begin() + 2, e.begin() + 8) == "PARENT") return 2;
  }
  return 1;
}

}  // namespace skelvor

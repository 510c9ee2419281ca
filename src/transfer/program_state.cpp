/*
 * Owns the single state object; ResetState assigns over it, so references from State stay valid
 * while their contents start afresh.
 */
#include "transfer/program_state.h"

namespace skelvor {

ProgramState& State() {
  static ProgramState state;
  return state;
}

void ResetState() { State() = ProgramState{}; }

bool AddEntry(const ListEntry& entry) {
  ProgramState& s = State();
  if (s.ListCount >= kMaxEntries) return false;
  s.ListEntries[++s.ListCount] = entry;
  return true;
}

}  // namespace skelvor

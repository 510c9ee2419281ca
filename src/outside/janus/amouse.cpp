// AMOUSE: the Amiga mouse takes over the PC pointer in the PC window.
#include "outside/janus/report.h"
#include "outside/janus/tail_words.h"
#include "outside/janus/utilities.h"

namespace janus {

void amouse(const std::string& tail) {
  TailWords t = splitTail(tail);
  if (!t.words.empty() || !t.options.empty()) fail("AMOUSE", "Usage: AMOUSE (no parameters)");
  reportLine("AMOUSE: the Amiga mouse in port 2 now moves the PC pointer in the PC window.");
  reportLine("        Left-Amiga-P swaps the mouse ports.");
}

}  // namespace janus

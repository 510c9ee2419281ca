// One key press as the boxes read it: without echo, letters upper-cased, an
// extended key taken whole so its scan code is never mistaken for a letter
// (F7 arrives as 0 and 41h, the code of "A").
#pragma once

#include <cstdint>

namespace varnok {

struct BoxKey {
  bool extended;
  uint8_t code;  // the upper-cased character, or the scan code
  bool is(uint8_t character) const { return !extended && code == character; }
};

BoxKey ReadBoxKey();

}  // namespace varnok

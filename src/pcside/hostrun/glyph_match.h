// A Unicode character as the code page 437 glyph that shows it best.
#pragma once

#include <cstdint>

namespace pcside::hostrun {

// The code page 437 code of c, a close look-alike (a letter without its
// accent, a plain quote or dash, a light line for a heavy one), or '?'.
uint8_t nearestCp437(char32_t c);

}  // namespace pcside::hostrun

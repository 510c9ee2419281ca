/*
 * Blanks all 36 columns first, so a short text leaves no tail of the previous one.
 */
#include "shell/status.h"

#include <string>

#include "toolkit/screen.h"

namespace varnok {

void ShowStatus(std::string_view text) {
  toolkit::WriteAt(1, 25, std::string(36, ' '));
  toolkit::WriteAt(1, 25, text);
}

}  // namespace varnok

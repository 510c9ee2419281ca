/*
 * Converts in place with a plain ASCII range test, independent of the locale.
 */
#include "shell/uppercase.h"

namespace varnok {

void UpperCase(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace varnok

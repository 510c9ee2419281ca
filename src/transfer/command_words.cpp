/*
 * Accepts a non-empty name unless it holds a rejected byte.
 */
#include "transfer/command_words.h"

namespace skelvor {

bool FitsCommandWord(std::string_view word) {
  if (word.empty()) return false;
  for (char ch : word) {
    // Unsigned, because where char is signed, letters above 127 would be negative and fail the
    // blank test.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c == 127 || c == '<' || c == '>' || c == '|') return false;
  }
  return true;
}

bool FitsFileName(std::string_view name) {
  return FitsCommandWord(name) && name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace skelvor

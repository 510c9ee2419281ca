/*
 * Splits a command tail at blanks into words, which keep their case, and upper-cased options.
 */
#include "outside/janus/tail_words.h"

#include <algorithm>

namespace janus {

bool TailWords::hasOption(std::string_view name) const {
  // The whole option must match, so "/C" does not find "/C:160".
  return std::find(options.begin(), options.end(), name) != options.end();
}

TailWords splitTail(std::string_view tail) {
  TailWords result;
  size_t i = 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < tail.size()) {
    while (i < tail.size() && blank(tail[i])) ++i;
    size_t start = i;
    while (i < tail.size() && !blank(tail[i])) ++i;
    // Blanks at the end of the tail leave nothing to take, and word[0] below needs a character.
    if (i == start) break;
    std::string word(tail.substr(start, i - start));
    if (word[0] == '/') {
      for (char& c : word)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      result.options.push_back(word);
    } else {
      result.words.push_back(word);
    }
  }
  return result;
}

}  // namespace janus

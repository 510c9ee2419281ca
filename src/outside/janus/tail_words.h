// A DOS command tail taken apart: words separated by blanks or tabs, and
// options, the words that begin with "/" (upper-cased). Amiga paths carry
// "/" inside them, so an option is always a word of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace janus {

struct TailWords {
  std::vector<std::string> words;
  std::vector<std::string> options;  // "/B", "/C:160"

  bool hasOption(std::string_view name) const;
};

TailWords splitTail(std::string_view tail);

}  // namespace janus

/*
 * Keeps one palette for the run, which ChoosePalette overwrites in place, so a reference from
 * Colours sees the change.
 */
#include "transfer/palette.h"

namespace skelvor {

Palette& Colours() {
  static Palette palette = kColourPalette;
  return palette;
}

void ChoosePalette(std::string_view tail) {
  size_t first = tail.find_first_not_of(" \t");
  bool mono = first != std::string_view::npos && (tail[first] == 'M' || tail[first] == 'm');
  Colours() = mono ? kMonochromePalette : kColourPalette;
}

}  // namespace skelvor

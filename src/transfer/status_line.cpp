/*
 * Writes a message in two passes over one row: the whole line in the plain colour, then the
 * highlighted characters again on top. FlashMessage builds on this with a wait and a blank
 * message.
 */
#include "transfer/status_line.h"

#include <string>

#include "pcside/keyboard.h"
#include "transfer/palette.h"
#include "transfer/screen_output.h"

namespace skelvor {
namespace {

constexpr int kStatusRow = 22;
constexpr size_t kStatusWidth = 79;
constexpr int kFlashMilliseconds = 4000;

void Highlight(const std::string& line, size_t index) {
  // The index counts from 0 in the padded line, screen columns from 1.
  PutText(kStatusRow, static_cast<int>(index) + 1, line.substr(index, 1));
}

}  // namespace

void StatusMessage(std::string_view text) {
  std::string line = " ";
  line += text;
  // Padding to the full width wipes what remained of a longer earlier message.
  line.resize(kStatusWidth, ' ');
  const Palette& p = Colours();
  SetAttribute(p.StatusAttr);
  PutText(kStatusRow, 1, line);
  SetAttribute(static_cast<uint8_t>(p.StatusAttr + 10));
  for (size_t i = 0; i + 1 < line.size(); ++i)
    if (line[i] == '(') Highlight(line, i + 1);
  size_t open = line.find('<');
  while (open != std::string::npos) {
    size_t close = line.find('>', open + 1);
    if (close == std::string::npos) break;
    for (size_t i = open + 1; i < close; ++i) Highlight(line, i);
    open = line.find('<', close + 2);
  }
  SetAttribute(p.ScreenAttr);
}

void FlashMessage(std::string_view text) {
  StatusMessage(text);
  pcside::keyboard::waitForKey(kFlashMilliseconds);
  StatusMessage(" ");
}

}  // namespace skelvor

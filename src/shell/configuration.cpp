/*
 * Loads the settings file into the shared Configuration strings and derives LinesPerPage from one
 * of them. ReadConfiguration skips the leading comment lines, fills the strings in the order
 * ConfigurationInFileOrder gives, upper-cases all but the page length text and parses that last.
 * Failure to find or open the file ends the program, so the code after the two checks can rely on
 * an open reader.
 */
#include "shell/configuration.h"

#include <string>

#include "pcside/console.h"
#include "pcside/runtime.h"
#include "pcside/text.h"
#include "pcside/text_file_lines.h"
#include "shell/state.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

constexpr int kCommentLines = 3;

[[noreturn]] void configurationMissing() {
  pcside::console::clearScreen();
  toolkit::DrawBox(1, 1, 80, 3, false);
  toolkit::WriteCentred(2, "VARNOKSW.CFG Configuration File Was Not Found   [GURU Meditation!]");
  pcside::console::gotoXY(1, 5);
  pcside::halt(1);
}

}  // namespace

int16_t LinesPerPageFromText(std::string_view text) {
  constexpr int16_t kDefault = 55;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  // Empty text, or a sign or $ with no digits, counts as no number.
  if (i == text.size()) return kDefault;
  long value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return kDefault;  // letters, or blanks after the digits
    value = value * (hex ? 16 : 10) + digit;
    // Checked at each digit, so value cannot overflow however long the text is.
    if (value > 0xFFFF) return kDefault;
  }
  if (hex) {
    // Hexadecimal digits give the 16-bit pattern ($FFFF is -1).
    int16_t bits = static_cast<int16_t>(static_cast<uint16_t>(value));
    // -$FFFF thus becomes 1.
    return static_cast<int16_t>(negative ? -bits : bits);
  }
  if (negative) value = -value;
  // Decimal 40000 passes the digit check above but is refused here, giving 55.
  if (value < -32768 || value > 32767) return kDefault;
  return static_cast<int16_t>(value);
}

void ReadConfiguration() {
  if (!toolkit::FileExists(kConfigurationFileName)) configurationMissing();
  pcside::TextFileLines reader;
  // A directory of that name passes the existence test but cannot be read.
  if (reader.open(kConfigurationFileName) != 0) configurationMissing();
  std::string line;
  for (int i = 0; i < kCommentLines; ++i) reader.next(line);
  for (std::string* value : ConfigurationInFileOrder()) {
    // A file that ends early leaves the remaining values empty, and an empty page length parses as
    // 55.
    if (!reader.next(line)) line.clear();
    *value = line;
  }
  reader.close();
  for (std::string* value : ConfigurationInFileOrder())
    if (value != &Configuration.LinesPerPageText) *value = pcside::text::asciiUpper(*value);
  LinesPerPage = LinesPerPageFromText(Configuration.LinesPerPageText);
}

}  // namespace varnok

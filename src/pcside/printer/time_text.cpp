/*
 * Formats the current local time in a 64-byte buffer; a result that does not fit gives "".
 */
#include "pcside/printer/time_text.h"

#include <ctime>

namespace pcside::printer {

std::string localTimeText(const char* format) {
  char text[64];
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return std::strftime(text, sizeof text, format, &local) ? text : "";
}

}  // namespace pcside::printer

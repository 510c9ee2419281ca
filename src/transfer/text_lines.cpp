/*
 * Fetches a line through the pcside reader and hands read errors to GeneralFailure.
 */
#include "transfer/text_lines.h"

#include "transfer/general_failure.h"

namespace skelvor {

bool TextLines::Next(std::string& line) {
  bool more = lines_.next(line);
  if (int error = lines_.error()) GeneralFailure(error);
  return more;
}

}  // namespace skelvor

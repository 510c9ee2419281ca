/*
 * Writes the failure code in the current screen attribute, then halts with the same number as exit
 * code.
 */
#include "transfer/general_failure.h"

#include <string>

#include "pcside/console.h"
#include "pcside/runtime.h"
#include "transfer/screen_output.h"

namespace skelvor {

void GeneralFailure(int code) {
  pcside::console::setTextAttribute(CurrentAttribute());
  pcside::console::write(std::to_string(code));
  pcside::console::writeChar('\n');
  pcside::halt(code);
}

}  // namespace skelvor

/*
 * Clears the screen, waits for one whole key and discards it, then drops RunningFlag so that the
 * loop in Main starts a new pass and redraws everything.
 */
#include "shell/screen_blank.h"

#include "pcside/console.h"
#include "pcside/keyboard.h"
#include "shell/state.h"
#include "toolkit/screen.h"

namespace varnok {

void BlankScreen() {
  pcside::console::clearScreen();
  toolkit::HideCursor(DisplayMode);
  if (pcside::keyboard::readKey() == 0) pcside::keyboard::readKey();  // drop the scan code
  RunningFlag = false;
}

}  // namespace varnok

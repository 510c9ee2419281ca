/*
 * Asks before leaving. A yes has to halt the program from here, because the loop in Main has no
 * exit of its own.
 */
#include "shell/quit.h"

#include "pcside/console.h"
#include "pcside/runtime.h"
#include "shell/boxes.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {

void ConfirmQuit() {
  if (!PromptYesNo("Quit Confirmation", "Quit VARNOK V1.4 ", true)) {
    ShowStatus("Termination Stopped By User.");
    return;
  }
  toolkit::NormalCursor(DisplayMode);
  // Widens the window first so that the clear covers the whole screen.
  SelectFullScreen();
  pcside::console::clearScreen();
  pcside::halt(0);
}

}  // namespace varnok

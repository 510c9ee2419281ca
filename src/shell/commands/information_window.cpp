/*
 * Switches the screen to a titled information window and back to the list; an open must be
 * followed by a close.
 */
#include "shell/commands/information_window.h"

#include "pcside/console.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {

void OpenInformationWindow(std::string_view title) {
  SelectListWindow();
  pcside::console::clearScreen();
  toolkit::WriteCentred(1, title);
  toolkit::DrawRule(2, 1, 78, false);
}

void CloseInformationWindow(std::string_view report) {
  SelectFullScreen();
  ReadDirectory(FilePattern, FindAttribute);
  // Comes last, since drawing the list writes to the status line.
  ShowStatus(report);
}

}  // namespace varnok

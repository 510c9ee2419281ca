#include <string>

#include "shell/boxes.h"
#include "shell/boxes_key.h"
#include "shell/state.h"
#include "toolkit/screen.h"

namespace varnok {

void ShowResult(std::string_view title, std::string_view text) {
  // The bottom edge covers the status line; the main screen is rebuilt after.
  toolkit::DrawBox(20, 22, 60, 25, true);
  std::string tab(1, '\xB5');
  tab += title;
  tab += '\xC6';
  toolkit::WriteAt(23, 22, tab);
  toolkit::WriteAt(21, 23, std::string(39, ' '));
  toolkit::WriteAt(21, 24, std::string(39, ' '));
  toolkit::WriteCentred(23, text);
  toolkit::WriteCentred(24, "Press \"RETURN\" To Continue...");
  while (!ReadBoxKey().is(13)) {
    // Only RETURN leaves the box; other keys are dropped without a sound.
  }
}

void ReportOutcome(std::string_view successText, std::string_view errorText) {
  // Success means the program could be started; its exit code is not read.
  if (LastDosError != 0)
    ShowResult("ERROR!", errorText);
  else
    ShowResult("Success!", successText);
}

}  // namespace varnok

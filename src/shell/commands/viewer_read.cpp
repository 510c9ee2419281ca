// Read: the selected file as text, 14 lines to a page.
#include <string>

#include "pcside/text_file_lines.h"
#include "shell/boxes.h"
#include "shell/commands/file_reports.h"
#include "shell/commands/viewer_page.h"
#include "shell/commands/viewers.h"
#include "shell/state.h"

namespace varnok {
namespace {

// Writes the next lines from window row 1 on; true when the file has ended
// with one of them.
bool fillPage(pcside::TextFileLines& file, long& linesShown) {
  std::string line;
  for (int row = 1; row <= kViewerPageLines; ++row) {
    file.next(line);  // an empty file still shows one empty line
    WriteViewerLine(row, line);
    ++linesShown;
    if (!file.more()) return true;
  }
  return false;
}

std::string closingText(const pcside::TextFileLines& file, long linesShown) {
  if (file.error() != 0) return "Read Stopped: " + DosErrorText(file.error()) + ".";
  return std::to_string(linesShown) + " Lines Displayed";
}

}  // namespace

void Read() {
  if (!CheckSelectedFile()) return;
  const std::string name = SelectedEntry().Name;
  OpenViewer(name);
  pcside::TextFileLines file;
  if (int err = file.open(name)) return CloseViewer("Read Failed: " + DosErrorText(err) + ".");
  long linesShown = 0;
  for (;;) {
    bool ended = fillPage(file, linesShown);
    ShowPageEnd(ended, name);
    PageAction action = WaitForPageKey();
    if (action == PageAction::Leave || (action == PageAction::Next && ended)) break;
    if (action == PageAction::Top && file.rewind() != 0) break;
  }
  file.close();
  CloseViewer(closingText(file, linesShown));
}

}  // namespace varnok

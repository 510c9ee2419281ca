#include <cstdint>
#include <string>

#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/commands/information.h"
#include "shell/commands/information_window.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

// Every kind of entry but the volume label, so a label that happens to
// bear the file's name is never taken for it.
constexpr uint8_t kAnyFileMask = dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kDirectory | dos::kArchive;

std::string rightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// month-day-year at their natural widths; the year in two digits or fewer.
std::string dateText(uint16_t date) {
  const unsigned day = date & 0x1F;
  const unsigned month = (date >> 5) & 0x0F;
  unsigned year = (date >> 9) + 80;
  if (year >= 100) year -= 100;
  return std::to_string(month) + "-" + std::to_string(day) + "-" + std::to_string(year);
}

// hour:minute, each filled out to two columns with blanks.
std::string timeText(uint16_t time) {
  const unsigned minute = (time >> 5) & 0x3F;
  const unsigned hour = time >> 11;
  return rightAligned(std::to_string(hour), 2) + ":" + rightAligned(std::to_string(minute), 2);
}

struct AttributeRow {
  uint8_t bit;
  const char* label;
};
constexpr AttributeRow kAttributeRows[] = {
    {dos::kReadOnly, "Read-Only: NO"},
    {dos::kHidden, "   Hidden: NO"},
    {dos::kSystem, "   System: NO"},
    {dos::kArchive, "  Archive: NO"},
};

void drawFileFacts(const dos::SearchRecord& file) {
  toolkit::WriteAt(10, 4, "File Name: " + rightAligned(file.name, 12));
  toolkit::WriteAt(10, 6, "File Size: " + rightAligned(std::to_string(file.size), 8) + " (Bytes)");
  toolkit::WriteAt(40, 4, "Last Modified On Date: " + dateText(file.date));
  toolkit::WriteAt(40, 6, "Last Modified At Time: " + timeText(file.time));
  toolkit::WriteAt(10, 8, "File Attributes:");
  int row = 10;
  for (const AttributeRow& a : kAttributeRows) {
    toolkit::WriteAt(12, row, a.label);
    if (file.attribute & a.bit) toolkit::WriteAt(23, row, "YES");
    ++row;
  }
}

}  // namespace

void ShowFileInformation() {
  if (!CheckSelectedFile()) return;
  dos::SearchRecord file{};
  if (dos::findFirst(SelectedEntry().Name, kAnyFileMask, file) != 0) {
    ShowStatus("Invalid Operation...");  // gone since the guard looked
    return;
  }
  OpenInformationWindow("VARNOK V1.4   Display File Information V2.0:");
  drawFileFacts(file);
  toolkit::WaitForReturn(15);
  CloseInformationWindow("File Information Done.");
}

}  // namespace varnok

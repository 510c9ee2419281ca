/*
 * Walks the user through the configuration values on a working copy and touches the live
 * Configuration only once Save or Use is chosen. ConfigurationScreen copies the values, runs
 * editValue on each, asks for the outcome and then redraws the list. Questions are written in
 * list-window coordinates while the edit field uses full-screen ones, so the active window changes
 * back and forth and must be the right one at each write.
 */
#include "shell/reconfigure.h"

#include <string>

#include "pcside/console.h"
#include "shell/boxes_key.h"
#include "shell/configuration.h"
#include "shell/directory_list.h"
#include "shell/reconfigure_save.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/fieldedit.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace console = pcside::console;

// Every template has 30 characters up to and including the bracket. Written at list column 5, its
// first underscore is at list column 35, which is screen column 36; changed wording must keep that
// length or the field misses its underscores.
constexpr const char* kPathTemplate = "  Enter NEW path & filename: [________________________________________]";
constexpr const char* kParameterTemplate = "Enter NEW path & parameters: [________________________________________]";

// The rows of kFields must stay in the order of ConfigurationInFileOrder, because label and value
// are matched by index alone.
struct ValueField {
  const char* label;       // row 6, before the current text
  const char* entryTemplate;  // row 7, the field over its underscores
  int width;
};

// In file order, as ConfigurationInFileOrder gives the values.
constexpr ValueField kFields[kConfigurationValueCount] = {
    {"  Current Default File Spec:  ", "        Enter NEW File Spec: [____________]", 12},
    {"Lines Per Page For Printing:  ", "       Enter NEW Lines/Page: [___]", 3},
    {"Current COMMAND.COM path is:  ", kPathTemplate, 40},
    {"      Current JLINK path is:  ", kPathTemplate, 40},
    {"     Current AWRITE path is:  ", kPathTemplate, 40},
    {"      Current AREAD path is:  ", kPathTemplate, 40},
    {"      Current ATIME path is:  ", kPathTemplate, 40},
    {"     Current AMOUSE path is:  ", kPathTemplate, 40},
    {"     Current FORMAT path is:  ", kPathTemplate, 40},
    {"   Current DISKCOPY path is:  ", kPathTemplate, 40},
    {" Current CHECK DISK path is:  ", kPathTemplate, 40},
    {"Current Text Editor path is:  ", kPathTemplate, 40},
    {"      UnARC path/parameters:  ", kParameterTemplate, 40},
    {"      UNZIP path/parameters:  ", kParameterTemplate, 40},
};

// The field lies over the template's underscores: screen column 36, row 8.
constexpr int kFieldColumn = 36;
// One more than the template's list row 7, since the list window starts one row and one column
// inside the screen.
constexpr int kFieldRow = 8;

// Rows 6 to 8 of the list area from column 5.
void blankQuestionRows() {
  // Wide enough for the longest row: a 30-character label with a 40-character value takes 70
  // columns, a path template 71.
  const std::string blanks(72, ' ');
  for (int row = 6; row <= 8; ++row) toolkit::WriteAt(5, row, blanks);
}

void editValue(const ValueField& field, std::string& value) {
  blankQuestionRows();
  console::gotoXY(5, 6);
  console::write(std::string(field.label) + value);
  toolkit::WriteAt(5, 7, field.entryTemplate);
  // EditField gets screen coordinates, so the full-screen window must be active while it runs; the
  // list window returns below for the next question.
  SelectFullScreen();
  std::string edited = value;
  toolkit::EditField(edited, field.width, field.width, kFieldColumn, kFieldRow, '_', DisplayMode);
  toolkit::HideCursor(DisplayMode);
  SelectListWindow();
  // An emptied field keeps the old value.
  if (!edited.empty()) value = edited;
}

uint8_t askSaveUseOrCancel() {
  blankQuestionRows();
  toolkit::HideCursor(DisplayMode);
  toolkit::WriteAt(5, 6, "Press [S]ave to save the data you entered to disk.");
  toolkit::WriteAt(5, 7, "Press [U]se to accept the changes but NOT save them.");
  toolkit::WriteAt(5, 8, "Press [C]ancel to cancel the changes.");
  toolkit::WriteCentred(10, "Press Your Selection [S/C/U]");
  // There is no default and no way out by another key: anything but the three letters gives the
  // bell and waits again.
  for (;;) {
    // Whole keys: the scan code of an extended key (Del is 53h, "S") never
    // counts as a choice.
    BoxKey key = ReadBoxKey();
    if (key.is('S') || key.is('U') || key.is('C')) return key.code;
    console::writeChar(7);
  }
}

// Writes through the pointers into Configuration. FilePattern refers to the first of these
// strings, so the list's pattern changes with it.
void useValues(const ConfigurationTexts& working) {
  auto live = ConfigurationInFileOrder();
  for (size_t i = 0; i < live.size(); ++i) *live[i] = working[i];
  // Must follow the copy, as the number is derived from the new text.
  LinesPerPage = LinesPerPageFromText(Configuration.LinesPerPageText);
}

std::string saveValues(const ConfigurationTexts& working) {
  blankQuestionRows();
  toolkit::WriteCentred(10, "Saving NEW configuration file...VARNOKSW.CFG");
  // Returns before useValues, so with the file missing the edits are neither saved nor used.
  if (!toolkit::FileExists(kConfigurationFileName)) return "VARNOKSW.CFG NOT FOUND!!! ERROR!";
  useValues(working);
  // The values are already live at this point; a failed save leaves them in use for this run only.
  if (SaveConfigurationFile(working) != 0) return "Changes Used, NOT Saved! ERROR!";
  return "Changes Used and Saved!";
}

}  // namespace

void ConfigurationScreen() {
  SelectListWindow();
  console::clearScreen();
  toolkit::WriteCentred(1, "VARNOK V1.35    Re-Configuration Utility V2.0");
  toolkit::DrawRule(2, 1, 78, false);
  // Editing this copy means that Cancel has nothing to undo.
  ConfigurationTexts working;
  auto live = ConfigurationInFileOrder();
  for (size_t i = 0; i < live.size(); ++i) working[i] = *live[i];
  for (size_t i = 0; i < working.size(); ++i) editValue(kFields[i], working[i]);
  std::string message;
  switch (askSaveUseOrCancel()) {
    case 'S':
      message = saveValues(working);
      break;
    case 'U':
      useValues(working);
      message = "Program Updated, NOT Saved.";
      break;
    // Reached only by C, the one other key that askSaveUseOrCancel returns.
    default:
      message = "Changes Canceled.";
      break;
  }
  // The list comes back from the table already read; a new pattern applies
  // from the next re-read.
  RereadFlag = false;
  ReadDirectory(FilePattern, FindAttribute);
  // ShowStatus needs the full-screen window to reach row 25.
  SelectFullScreen();
  ShowStatus(message);
}

void StartConfigurationScreen() {
  ShowStatus("Setting Up VARNOK V1.4");
  ConfigurationScreen();
}

}  // namespace varnok

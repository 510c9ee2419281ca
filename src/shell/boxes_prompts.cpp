/*
 * Asks the user for a text, a yes or no, or a drive letter in the pop-up box. Each question opens
 * the box, puts its request on the status line and loops or edits until it has an answer. The
 * drive questions share one loop, askDrive, and differ only in the DriveBox table passed to it.
 * The closing flag lets a command ask several questions in one place, with only the last one
 * removing the box.
 */
#include <string>

#include "pcside/console.h"
#include "shell/boxes.h"
#include "shell/boxes_key.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/status.h"
#include "toolkit/fieldedit.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

constexpr uint8_t kReturn = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kF10 = 0x44;

void soundBell() { pcside::console::writeChar(7); }

// Blanks the answer line and centres the text on it.
void writeAnswerLine(std::string_view text) {
  // The 25 blanks fill columns 52 to 76, just inside the frame, so a shorter text leaves nothing
  // of an earlier question. An 18-character text then starts at 64 - 9 = 55.
  toolkit::WriteAt(52, 21, std::string(25, ' '));
  toolkit::WriteAt(64 - static_cast<int>(text.size()) / 2, 21, text);
}

struct DriveBox {
  const char* waitingText;
  char first, last;  // the letters accepted besides ESC
  const char* refusalText;
  bool escapeRemovesBox;  // ESC says so and removes the box whatever the close flag
};

// Returns only on an accepted letter or ESC; any other key sounds the bell, changes the status
// line and waits again.
char askDrive(const DriveBox& box, std::string_view title, std::string_view text, bool closeBox) {
  OpenPopup();
  ShowStatus(box.waitingText);
  WritePopupTitle(title);
  writeAnswerLine(text);
  for (;;) {
    BoxKey key = ReadBoxKey();
    if (key.is(kEscape)) {
      if (box.escapeRemovesBox) {
        ShowStatus("Command Stopped By User.");
        ClosePopup();
      } else if (closeBox) {
        ClosePopup();
      }
      return kEscapeAnswer;
    }
    if (!key.extended && key.code >= box.first && key.code <= box.last) {
      if (closeBox) ClosePopup();
      return static_cast<char>(key.code);
    }
    soundBell();
    ShowStatus(box.refusalText);
  }
}

constexpr DriveBox kFloppyBox{"Getting Drive Letter...", 'A', 'B', "Invalid Drive [A or B Only!]", true};
constexpr DriveBox kDriveLetterBox{"Getting Drive Letter...", 'A', 'H', "Invalid Drive [A-H Only!]", true};
constexpr DriveBox kJLinkBox{"Getting JLink Drive Letter...", 'D', 'G', "Invalid [D,E,F,G or ESC Only!]", false};

}  // namespace

// The caller's string is both the starting text and the result. No separate sign of cancelling is
// returned, so callers judge the text itself, for instance by testing for an empty one.
std::string PromptText(std::string_view title, std::string& text, bool closeBox) {
  OpenPopup();
  WritePopupTitle(title);
  ShowStatus("Getting Input...");
  // This looks at the key that started the command, and it must run before the editor shows the
  // text.
  if (FirstKey == 0 && ScanCode == kF10) text = FilePattern;
  SelectFullScreen();  // the field editor places its cursor on the full screen
  toolkit::EditField(text, 25, 40, 52, 21, '_', DisplayMode);
  toolkit::HideCursor(DisplayMode);
  if (closeBox) ClosePopup();
  return text;
}

bool PromptYesNo(std::string_view title, std::string_view question, bool closeBox) {
  OpenPopup();
  ShowStatus("Getting [y/N] Response...");
  WritePopupTitle(title);
  writeAnswerLine(std::string(question) + "[y/N]?");
  bool answer = false;
  for (;;) {
    BoxKey key = ReadBoxKey();
    if (key.is('Y')) {
      answer = true;
      break;
    }
    // RETURN and ESC count as No, the default that the capital N in the question announces.
    if (key.is('N') || key.is(kReturn) || key.is(kEscape)) break;
    soundBell();
    ShowStatus("Invalid Key! [Y,N or RETURN]");
  }
  if (closeBox) ClosePopup();
  return answer;
}

char PromptFloppyDrive(std::string_view title, std::string_view text, bool closeBox) {
  return askDrive(kFloppyBox, title, text, closeBox);
}

char PromptDriveLetter(std::string_view title, std::string_view text, bool closeBox) {
  return askDrive(kDriveLetterBox, title, text, closeBox);
}

char PromptJLinkDrive(std::string_view title, std::string_view text, bool closeBox) {
  return askDrive(kJLinkBox, title, text, closeBox);
}

}  // namespace varnok

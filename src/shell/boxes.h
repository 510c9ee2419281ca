// The shell's question boxes in the menu panel, the result box shown after a
// child program, the outcome report and the guard for commands on a file.
//
// Every box is drawn in the current (normal) colours with the full screen
// as the active window. With closeBox false a box stays on screen and the
// next question of the same command is drawn over it.
#pragma once

#include <string>
#include <string_view>

namespace varnok {

inline constexpr char kEscapeAnswer = 27;  // what the drive boxes give for ESC

// The pop-up box (51,20)-(77,22) with its shadow, and its removal back to
// the blank reverse-coloured panel.
void OpenPopup();
void ClosePopup();
// The title tab over the pop-up box's top edge.
void WritePopupTitle(std::string_view title);

// Edits text in a 25-column field of at most 40 characters; every key that
// ends the field keeps the edited text. Started by F10 it edits FilePattern.
std::string PromptText(std::string_view title, std::string& text, bool closeBox);

// "[y/N]?" is appended to the question. True only for Y.
bool PromptYesNo(std::string_view title, std::string_view question, bool closeBox);

// The upper-case letter typed, or kEscapeAnswer.
char PromptFloppyDrive(std::string_view title, std::string_view text, bool closeBox);   // A, B
char PromptDriveLetter(std::string_view title, std::string_view text, bool closeBox);   // A to H
char PromptJLinkDrive(std::string_view title, std::string_view text, bool closeBox);    // D to G

// The double-frame result box (20,22)-(60,25); returns after RETURN.
void ShowResult(std::string_view title, std::string_view text);

// "ERROR!" with errorText when the last program start failed (LastDosError),
// else "Success!" with successText.
void ReportOutcome(std::string_view successText, std::string_view errorText);

// True when the selected entry is an existing file (not a sub-directory);
// otherwise "Invalid Operation..." on the status line.
bool CheckSelectedFile();

}  // namespace varnok

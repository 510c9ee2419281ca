// The text-screen toolkit shared by the shell and the help programs: placed
// and centred text, frames and rules, colours, the wait for RETURN, the
// file-existence test, display detection and cursor shapes.
//
// Texts are code page 437 byte strings of at most 255 characters; positions
// are 1-based and relative to the active window of the console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

void WriteAt(int column, int row, std::string_view text);
void WriteCentred(int row, std::string_view text);
// Ends the program with exit code 1 (after a message) for a frame off the screen.
void DrawBox(int left, int top, int right, int bottom, bool isDouble);
void DrawRule(int row, int left, int right, bool isDouble);
void SetColours(int foreground, int background, char intensity);
void WaitForReturn(int row);
bool FileExists(std::string_view name);

char DetectDisplayMode();
void HideCursor(char mode);
void NormalCursor(char mode);
void BlockCursor(char mode);

}  // namespace toolkit

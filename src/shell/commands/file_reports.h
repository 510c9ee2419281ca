// What the file commands and viewers say on the status line about a DOS
// failure, and the re-read that follows every change to the disk.
#pragma once

#include <string>
#include <string_view>

namespace varnok {

// DOS 3.30 reports a full disk as a short write; the commands carry it as
// the error code later DOS versions give it.
inline constexpr int kDiskFullError = 39;

// A short reason for a DOS error code: "Disk Full", "Access Denied", ...
std::string DosErrorText(int error);

// "<command> Failed: <reason>." on the status line.
void ShowFailure(std::string_view command, int error);

// Reads the disk again and draws the list's first page (the range text goes
// to the status line, so a report is shown after this).
void RereadList();

// True for an answer that names nothing: empty or only blanks.
bool IsBlankAnswer(const std::string& answer);

}  // namespace varnok

// How the disk tools talk: lines on the DOS standard output, keys and short
// typed answers from the keyboard, and the drives their command tails name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace disk {

// Text as it stands; say() ends it with CR LF.
void write(std::string_view text);
void say(std::string_view line = "");
// A number right-aligned in a field, as the DOS reports line them up.
std::string figure(unsigned long long value, int width = 12);
// The refusal for a drive letter the machine does not have, worded as the
// command interpreter words it.
inline constexpr std::string_view kInvalidDrive = "Invalid drive";

// Waits for a key; gives its character upper-cased (0 for an extended key).
char key();
// Waits for Y or N (other keys are ignored) and echoes it.
bool yes();
// Reads a typed answer of at most `limit` characters, echoed, Backspace
// taking one back, ENTER ending it.
std::string answer(size_t limit);

// A command tail taken apart: drive words ("A:") and options ("/V").
struct Tail {
  std::vector<int> drives;  // 0 = A:
  std::vector<std::string> options;
  std::vector<std::string> others;
  bool has(std::string_view option) const;
};
Tail parseTail(std::string_view tail);

char letter(int drive);

}  // namespace disk

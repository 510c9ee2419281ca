/*
 * Gives the disk tools their text output, key input and command tail parsing. Output goes through
 * DOS handle 1, while answers are read from the keyboard and echoed by the code here. Tails are
 * upper-cased and sorted into drives, options and other words before a tool looks at them.
 */
#include "outside/disk/dialogue.h"

#include <cctype>

#include "pcside/dos/dos.h"
#include "pcside/keyboard.h"

namespace disk {

void write(std::string_view text) {
  size_t done = 0;
  pcside::dos::writeFile(1, text.data(), text.size(), done);
}

void say(std::string_view line) {
  write(line);
  write("\r\n");
}

std::string figure(unsigned long long value, int width) {
  std::string digits = std::to_string(value);
  // A number wider than the field is printed whole; the test comes before the subtraction, which
  // would otherwise wrap. 362496 in 12 places gets six blanks in front.
  return std::string(digits.size() < static_cast<size_t>(width) ? width - digits.size() : 0, ' ') + digits;
}

char key() {
  uint8_t c = pcside::keyboard::readKey();
  if (c == 0) {
    pcside::keyboard::readKey();  // the scan code of an extended key
    return 0;
  }
  return static_cast<char>(std::toupper(c));
}

bool yes() {
  for (;;) {
    char c = key();
    if (c == 'Y' || c == 'N') {
      say(std::string(1, c));
      return c == 'Y';
    }
  }
}

std::string answer(size_t limit) {
  std::string text;
  for (;;) {
    uint8_t c = pcside::keyboard::readKey();
    if (c == 0) {
      // Takes the scan code that follows the zero, or it would be read as a typed character.
      pcside::keyboard::readKey();
      continue;
    }
    if (c == '\r') break;
    if (c == 8) {
      if (!text.empty()) {
        text.pop_back();
        write("\b \b");
      }
      continue;
    }
    // Control characters and anything beyond the limit are dropped silently; Enter and Backspace
    // were dealt with above and still work on a full answer.
    if (c < ' ' || text.size() >= limit) continue;
    text += static_cast<char>(c);
    write(std::string(1, static_cast<char>(c)));
  }
  say();
  return text;
}

// Compares exactly, so the option is given in upper case with its slash, as "/F".
bool Tail::has(std::string_view option) const {
  for (const std::string& o : options)
    if (o == option) return true;
  return false;
}

Tail parseTail(std::string_view tail) {
  Tail t;
  size_t i = 0;
  // Each round takes one word, which ends at a blank, a tab or the next slash: "a:/v /F" gives
  // drive 0 and the options "/V" and "/F".
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    size_t start = i;
    // An option may follow a word directly ("A:/V"), as DOS reads them.
    if (i < tail.size() && tail[i] == '/') ++i;
    while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t' && tail[i] != '/') ++i;
    // Nothing was left but trailing blanks.
    if (start == i) continue;
    std::string word(tail.substr(start, i - start));
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word[0] == '/') t.options.push_back(word);
    else if (word.size() == 2 && word[1] == ':' && word[0] >= 'A' && word[0] <= 'Z') t.drives.push_back(word[0] - 'A');
    else t.others.push_back(word);
  }
  return t;
}

char letter(int drive) { return static_cast<char>('A' + drive); }

}  // namespace disk

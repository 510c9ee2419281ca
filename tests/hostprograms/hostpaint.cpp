// A host test program (not ours): two plain lines, colours in three ways,
// a cursor move, characters with and without a code page 437 glyph, and a
// block cursor at the end.
#include <unistd.h>

#include <string>

int main() {
  std::string out =
      "plain line one\r\n"
      "plain line two\r\n"
      "\x1b[31mred\x1b[0m \x1b[1;34mbright blue\x1b[0m \x1b[42;30mblack on green\x1b[0m "
      "\x1b[38;5;226mpalette yellow\x1b[0m \x1b[38;2;250;250;250mrgb white\x1b[0m\r\n"
      "\x1b[7mreverse\x1b[0m caf\xc3\xa9 \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 \xe2\x80\x9cq\xe2\x80\x9d \xe6\xbc\xa2\r\n"
      "\x1b[20;40Hmoved here\x1b[22;5H\x1b[2 q";
  ssize_t n = write(1, out.data(), out.size());
  return n == static_cast<ssize_t>(out.size()) ? 0 : 1;
}

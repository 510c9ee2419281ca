// The shared text helpers: the two upper casings and trimming.
#include <gtest/gtest.h>

#include <string>

#include "pcside/text.h"

namespace {

namespace text = pcside::text;

TEST(Text, UpperCasingByTheDosTableAndByAsciiDifferOnlyAboveSeven) {
  struct Case {
    std::string in, dos, ascii;
  };
  const Case cases[] = {
      {"readme.txt", "README.TXT", "README.TXT"},
      {"MiXeD 09_~!", "MIXED 09_~!", "MIXED 09_~!"},
      {"\x81\x84\xA4", "\x9A\x8E\xA5", "\x81\x84\xA4"},  // u and a diaeresis, n tilde
      {"\x8B\xA0", "IA", "\x8B\xA0"},                    // letters without a capital of their own
      {"\x9F\xE1\xFF", "\x9F\xE1\xFF", "\x9F\xE1\xFF"},  // florin, sharp s, above the table
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::dosUpper(c.in), c.dos) << c.in;
    EXPECT_EQ(text::asciiUpper(c.in), c.ascii) << c.in;
  }
  EXPECT_EQ(text::asciiLower("AbC\x8E"), "abc\x8E");
}

TEST(Text, TrimTakesTheGivenBlanksFromTheEndsOnly) {
  struct Case {
    std::string in, blanks, both, right;
  };
  const Case cases[] = {
      {"  a b  ", " \t", "a b", "  a b"},
      {"\ta\t", " \t", "a", "\ta"},
      {"\ta\t", " ", "\ta\t", "\ta\t"},
      {" a \r", " \t\r", "a", " a"},
      {"   ", " \t", "", ""},
      {"", " \t", "", ""},
      {"x", " \t", "x", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::trim(c.in, c.blanks), c.both) << "[" << c.in << "]";
    EXPECT_EQ(text::trimRight(c.in, c.blanks), c.right) << "[" << c.in << "]";
  }
  EXPECT_EQ(text::trim(" \ta \t"), "a");
}

}  // namespace

// DOS's upper case for the accented letters of code page 437, checked
// against the code page's own glyphs and the host's case and
// transliteration data.
#include <gtest/gtest.h>

#include <iconv.h>

#include <clocale>
#include <cstring>
#include <cwctype>
#include <string>

#include "dos_test_support.h"
#include "pcside/cp437.h"
#include "pcside/dos/names.h"
#include "support/test_machine.h"

namespace {

namespace names = pcside::dos::names;

// The plain ASCII letters of a character ("i" for i diaeresis).
std::string plainLetters(char32_t c) {
  std::string utf8;
  pcside::appendUtf8(utf8, c);
  iconv_t cd = iconv_open("ASCII//TRANSLIT", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  char out[16] = {};
  char* in = utf8.data();
  char* to = out;
  size_t inLeft = utf8.size(), outLeft = sizeof out - 1;
  size_t r = iconv(cd, &in, &inLeft, &to, &outLeft);
  iconv_close(cd);
  return r == static_cast<size_t>(-1) ? "" : std::string(out, to);
}

TEST(UpperCase, EveryAccentedLetterTakesItsCapitalOrItsPlainCapital) {
  std::string saved = std::setlocale(LC_ALL, nullptr);
  ASSERT_TRUE(std::setlocale(LC_ALL, "C.UTF-8"));
  for (int code = 0x80; code <= 0xA5; ++code) {
    char32_t glyph = pcside::cp437ToUnicode(static_cast<uint8_t>(code));
    char32_t capital = static_cast<char32_t>(std::towupper(static_cast<wint_t>(glyph)));
    uint8_t want = static_cast<uint8_t>(code);
    if (capital != glyph && code != 0x9F) {  // DOS leaves the florin sign (0x9F) as it is
      if (auto inPage = pcside::unicodeToCp437(capital)) {
        want = *inPage;
      } else {
        std::string plain = plainLetters(glyph);
        ASSERT_EQ(plain.size(), 1u) << std::hex << code;
        want = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(plain[0])));
      }
    }
    EXPECT_EQ(names::upper(static_cast<uint8_t>(code)), want) << std::hex << "code " << code;
  }
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(UpperCase, HostNamesWithLettersWithoutACapitalGetThePlainOne) {
  testsupport::TestMachine m;
  for (const char* f : {"na\xc3\xafve.txt", "cr\xc3\xa2ne.txt", "espa\xc3\xb1ol.txt"})
    dostest::writeHost(m.drive('C') + "/" + f);
  EXPECT_EQ(dostest::names("C:\\*.*", 0), "CRANE.TXT ESPA\xA5OL.TXT NAIVE.TXT");
}

}  // namespace

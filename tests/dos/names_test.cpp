// Host names as DOS sees them, and DOS's 11-character wildcard matching.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dos_test_support.h"
#include "pcside/dos/names.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace {

namespace dos = pcside::dos;
namespace names = pcside::dos::names;

TEST(HostNames, EachHostNameGetsItsDosName) {
  struct Case {
    const char* host;
    const char* dos;
  } cases[] = {
      {"readme.txt", "README~1.TXT"},     // README.TXT is taken by the upper-case twin below
      {"README.TXT", "README.TXT"},
      {"MixCase.Doc", "MIXCASE.DOC"},
      {"Long File Name.document", "LONG_F~1.DOC"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {".profile", "PROFIL~1"},
      {"a+b.txt", "A_B~1.TXT"},
      {"nul.txt", "NUL~1.TXT"},           // a device name could never be opened
      {"caf\xc3\xa9.txt", "CAF\x90.TXT"},  // e acute: code page 437's capital E acute
      {"x.y.z", "X_Y~1.Z"},
      {"trail.", "TRAIL~1"},
      {"ABCDEF~1", "ABCDEF~1"},            // a host name of that form keeps it, so
      {"abcdefghi", "ABCDEF~2"},           // the generated ones count on past it
      {"abcdefghij", "ABCDEF~3"},
      {"12345678.1234", "123456~1.123"},
      {"bad\xff\xfe.txt", "BAD__~1.TXT"},  // bytes that are no UTF-8
  };
  testsupport::TestMachine m;
  std::vector<std::pair<std::string, std::string>> expected;
  for (const Case& c : cases) {
    dostest::writeHost(m.drive('C') + "/" + c.host);
    expected.emplace_back(c.host, c.dos);
  }
  std::sort(expected.begin(), expected.end());  // the layer lists in host-name order
  std::string want;
  for (auto& [host, dosName] : expected) want += (want.empty() ? "" : " ") + dosName;
  EXPECT_EQ(dostest::names("C:\\*.*", 0x37), want);
  // The same folder always maps the same way.
  EXPECT_EQ(dostest::names("C:\\*.*", 0x37), want);
  // Each generated name reaches its host file.
  dostest::writeHost(m.drive('C') + "/Long File Name.document", "long one");
  dos::Handle h = -1;
  ASSERT_EQ(dos::openFile("c:\\long_f~1.doc", dos::kOpenRead, h), 0);
  char buffer[16] = {};
  size_t done = 0;
  dos::readFile(h, buffer, sizeof buffer, done);
  EXPECT_EQ(std::string(buffer, done), "long one");
  dos::closeFile(h);
}

TEST(HostNames, NewFilesGetUpperCaseNamesAndExistingOnesAreFoundInAnyCase) {
  testsupport::TestMachine m;
  dostest::writeHost(m.drive('C') + "/notes.txt", "old");
  dos::Handle h = -1;
  // An existing name in another case is truncated, not doubled.
  ASSERT_EQ(dos::createFile("C:\\Notes.TXT", 0, h), 0);
  size_t done = 0;
  dos::writeFile(h, "new", 3, done);
  dos::closeFile(h);
  EXPECT_EQ(testsupport::readHostFile(m.drive('C') + "/notes.txt"), "new");
  EXPECT_FALSE(std::filesystem::exists(m.drive('C') + "/NOTES.TXT"));
  // A new one is made with its DOS name, cut to 8.3 as DOS cuts it.
  ASSERT_EQ(dos::createFile("C:\\newfilename.text", 0, h), 0);
  dos::closeFile(h);
  EXPECT_TRUE(std::filesystem::exists(m.drive('C') + "/NEWFILEN.TEX"));
  ASSERT_EQ(dos::makeDirectory("c:\\subdir"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(m.drive('C') + "/SUBDIR"));
  ASSERT_EQ(dos::openFile("c:\\NEWFILENAME.TEXT", dos::kOpenRead, h), 0);
  dos::closeFile(h);
}

TEST(Wildcards, PatternsMatchAsDosMatchesThem) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "README.TXT", true},    {"*.*", "README", true},        {"*.*", ".", true},
      {"*", "README", true},          {"*", "README.TXT", false},     {"*", "..", true},
      {"*.", "README", true},         {"*.", "README.TXT", false},    {"*.TXT", "README.TXT", true},
      {"*.TXT", "README.DOC", false}, {"r?adme.*", "README.TXT", true}, {"READ????.TXT", "README.TXT", true},
      {"README.T?", "README.TXT", false}, {"README.T??", "README.TXT", true}, {"?????", "READ", true},
      {"?????", "README", false},     {"A*B.TXT", "AZZZ.TXT", true},  // the B after * is ignored
      {"*.T*", "X.TXT", true},        {"*.T*", "X", false},           {".", ".", true},
      {".", "..", false},             {"..", "..", true},             {"X.*", "X", true},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},
  };
  for (const Case& c : cases) {
    auto pattern = names::patternFcb(c.pattern);
    ASSERT_TRUE(pattern) << c.pattern;
    EXPECT_EQ(names::matches(*pattern, names::nameFcb(c.name)), c.match) << c.pattern << " against " << c.name;
  }
  EXPECT_FALSE(names::patternFcb("A.B.C"));
  EXPECT_FALSE(names::patternFcb("A+B"));
}

TEST(Wildcards, ASearchUsesThemOnTheFolder) {
  testsupport::TestMachine m;
  for (const char* f : {"ALPHA.TXT", "BETA.TXT", "GAMMA", "ALPHA.DOC"}) dostest::writeHost(m.drive('C') + "/" + f);
  EXPECT_EQ(dostest::names("C:\\*.TXT", 0), "ALPHA.TXT BETA.TXT");
  EXPECT_EQ(dostest::names("C:\\*", 0), "GAMMA");
  EXPECT_EQ(dostest::names("C:\\ALPHA.*", 0), "ALPHA.DOC ALPHA.TXT");
  EXPECT_EQ(dostest::names("C:\\????.*", 0), "BETA.TXT");  // ? also matches the blank padding
  EXPECT_EQ(dostest::names("C:\\*.*", 0), "ALPHA.DOC ALPHA.TXT BETA.TXT GAMMA");
}

TEST(Names, TypedNamesBecomeDosNames) {
  struct Case {
    const char* typed;
    const char* dos;  // "" when the name is refused
  } cases[] = {
      {"readme.txt", "README.TXT"}, {"LONGFILENAME.TEXT", "LONGFILE.TEX"}, {"x.", "X"},
      {"a.b.c", ""},                {"a+b", ""},                           {"a b", ""},
      {".txt", ""},                 {"*.txt", ""},
      {"\x82t\x82", "\x90T\x90"},
  };
  for (const Case& c : cases) {
    auto name = names::canonicalName(c.typed);
    EXPECT_EQ(name.value_or(""), c.dos) << c.typed;
  }
  EXPECT_FALSE(names::canonicalName(std::string("a\0b", 3)));  // a NUL is no name character
  EXPECT_EQ(names::deviceName("nul.txt"), "NUL");
  EXPECT_EQ(names::deviceName("clock$"), "CLOCK$");
  EXPECT_EQ(names::deviceName("nully"), "");
}

}  // namespace

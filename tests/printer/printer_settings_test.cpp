// The [printer] keys of machine.ini, the command's words, and the font.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcside/machine_ini.h"
#include "pcside/printer/printer_command.h"
#include "pcside/printer/printer_fonts.h"

namespace {

pcside::PrinterSettings Parse(const std::string& section, std::string* error = nullptr) {
  pcside::MachineSettings s;
  const std::string err = pcside::parseMachineIni("[printer]\n" + section, "/m", "m.ini", s);
  if (error) *error = err;
  else EXPECT_EQ(err, "") << section;
  return s.printer;
}

TEST(PrinterSettings, EachSinkAndItsOptions) {
  // An empty section shows the defaults: no sink, 5 seconds of idle time, 66 lines a page and raw
  // data for a command.
  const pcside::PrinterSettings none = Parse("");
  EXPECT_EQ(none.sink, pcside::PrinterSink::None);
  EXPECT_EQ(none.idleMs, 5000);
  EXPECT_EQ(none.pageLines, 66);
  EXPECT_FALSE(none.commandGetsPdf);

  // A relative file is joined to the machine folder, and 2.5 seconds become 2500 ms.
  const pcside::PrinterSettings file = Parse("file = out/lpt1.prn\nidle-timeout = 2.5\npage-length = 72\n");
  EXPECT_EQ(file.sink, pcside::PrinterSink::File);
  EXPECT_EQ(file.target, "/m/out/lpt1.prn");
  EXPECT_EQ(file.idleMs, 2500);
  EXPECT_EQ(file.pageLines, 72);

  // A command is kept as written and not joined to the machine folder like a path. An idle time of
  // 0 is a valid value.
  const pcside::PrinterSettings command = Parse("command = lp -d desk\nformat = pdf\nidle-timeout = 0\n");
  EXPECT_EQ(command.sink, pcside::PrinterSink::Command);
  EXPECT_EQ(command.target, "lp -d desk");
  EXPECT_TRUE(command.commandGetsPdf);
  EXPECT_EQ(command.idleMs, 0);

  // The slash at the end is kept, and an absolute folder, as in the last check, is not put under
  // /m.
  const pcside::PrinterSettings pdf = Parse("pdf = prints/\n");
  EXPECT_EQ(pdf.sink, pcside::PrinterSink::PdfFolder);
  EXPECT_EQ(pdf.target, "/m/prints/");
  EXPECT_EQ(Parse("pdf = /srv/prints\n").target, "/srv/prints");

  // The idle time in seconds is kept to the nearest millisecond.
  for (const auto& [seconds, ms] : std::vector<std::pair<std::string, int>>{
           {"0.0015", 2}, {"0.0014", 1}, {"0.0004", 0}, {"3600", 3600000}})
    EXPECT_EQ(Parse("idle-timeout = " + seconds + "\n").idleMs, ms) << seconds;
}

TEST(PrinterSettings, WrongValuesNameTheLine) {
  // A second sink is reported on its own line, 3, whichever kind came first. The numbers lie just
  // outside their ranges (-1 and 3601, 0) or have text after the digits (66x).
  for (const auto& [text, error] : std::vector<std::pair<std::string, std::string>>{
           {"file = a\npdf = b\n", "m.ini:3: the printer is either a file or a command or a pdf folder"},
           {"pdf = b\ncommand = lpr\n", "m.ini:3: the printer is either a file or a command or a pdf folder"},
           {"command =\n", "m.ini:2: the printer's file, command or folder is empty"},
           {"format = postscript\n", "m.ini:2: format must be raw or pdf"},
           {"idle-timeout = soon\n", "m.ini:2: idle-timeout must be 0 to 3600"},
           {"idle-timeout = -1\n", "m.ini:2: idle-timeout must be 0 to 3600"},
           {"idle-timeout = 3601\n", "m.ini:2: idle-timeout must be 0 to 3600"},
           {"page-length = 0\n", "m.ini:2: page-length must be 1 to 255"},
           {"page-length = 66x\n", "m.ini:2: page-length must be 1 to 255"},
           {"file = " + std::string(1100, 'p') + "\n", "m.ini:2: the printer's file, command or folder is too long"},
           {"colour = red\n", "m.ini:2: unknown key 'colour' in [printer]"},
       }) {
    std::string err;
    // Passing err keeps Parse from failing the test on the message that is expected here.
    Parse(text, &err);
    EXPECT_EQ(err.substr(0, error.size()), error) << text << " gave " << err;
  }
}

TEST(PrinterCommand, WordsAreSplitAtBlanksAndQuotesKeepThemTogether) {
  using Words = std::vector<std::string>;
  // Quotes join what they touch, so a'b c'd is the one word "ab cd", and an empty pair still makes
  // a word. Inside one kind of quote the other is an ordinary character. Characters special to a
  // shell, such as ; | > and $( ), get no meaning and stay plain words or parts of words.
  for (const auto& [line, words] : std::vector<std::pair<std::string, Words>>{
           {"lpr", {"lpr"}},
           {"  lp   -d\tdesk  ", {"lp", "-d", "desk"}},
           {"lp -t 'My report' -o \"media=a4 fit\"", {"lp", "-t", "My report", "-o", "media=a4 fit"}},
           {"a'b c'd", {"ab cd"}},
           {"say '' \"\"", {"say", "", ""}},
           {"x \"it's\" 'say \"hi\"'", {"x", "it's", "say \"hi\""}},
           {"lpr ; rm -rf / | cat $(id) > f", {"lpr", ";", "rm", "-rf", "/", "|", "cat", "$(id)", ">", "f"}},
           {"", {}},
       })
    EXPECT_EQ(pcside::printer::commandWords(line), words) << line;
}

TEST(PrinterFonts, AFamilyThatIsNotInstalledIsNotTakenForAnother) {
  // With no fallback files the answer for an unknown family is an empty string, not the nearest
  // font that the system might offer.
  EXPECT_EQ(pcside::printer::findFontFile("No Such Printer Face Mono", false, {}), "");
  // The fallbacks are tried in order: the first does not exist, so the second is returned. It is
  // no font, which shows that the content of a fallback is not checked here.
  EXPECT_EQ(pcside::printer::findFontFile("No Such Printer Face Mono", false, {"/nonexistent.ttf", "/etc/hostname"}),
            "/etc/hostname");
  const std::string regular = pcside::printer::findFontFile("DejaVu Sans Mono", false, {});
  // Bold is looked up as a face with a file of its own, so the path must carry the -Bold name.
  // Both lookups need the DejaVu fonts on the host.
  const std::string bold = pcside::printer::findFontFile("DejaVu Sans Mono", true, {});
  EXPECT_NE(regular.find("DejaVuSansMono"), std::string::npos) << regular << " (fonts-dejavu-core installed?)";
  EXPECT_NE(bold.find("DejaVuSansMono-Bold"), std::string::npos) << bold;
}

}  // namespace

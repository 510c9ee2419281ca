// pcside print: a saved LPT1 stream as the printer would have put it on
// paper, as a PDF of every page or a PNG picture of one.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "machine_folder.h"
#include "pcside/host_file.h"
#include "pcside/machine_ini.h"
#include "pcside/program_folder.h"
#include "usage.h"

namespace launcher {
namespace {

// The machine's page length and, when no stream is named, its printer file.
bool readMachine(const std::string& folder, std::string& stream, int& pageLines) {
  const std::string ini = folder + "/machine.ini";
  std::string text;
  if (!pcside::readHostFile(ini, text)) {
    if (!stream.empty()) return true;  // a stream of its own needs no machine
    std::fprintf(stderr, "pcside print: %s: %s\n", ini.c_str(), std::strerror(errno));
    return false;
  }
  pcside::MachineSettings settings;
  const std::string err = pcside::parseMachineIni(text, folder, ini, settings);
  if (!err.empty()) {
    std::fprintf(stderr, "pcside print: %s\n", err.c_str());
    return false;
  }
  pageLines = settings.printer.pageLines;
  if (stream.empty())
    stream = settings.printer.sink == pcside::PrinterSink::File ? settings.printer.target : folder + "/printer.out";
  return true;
}

// What to write: "" or what is wrong with the command line.
std::string outputOf(const Invocation& inv, long& page) {
  if (inv.has("pdf") == inv.has("png")) return "give either --pdf OUT.pdf or --png OUT.png";
  if (!inv.has("page")) return "";
  if (!inv.has("png")) return "--page goes with --png";
  char* end = nullptr;
  const std::string text = inv.value("page");
  page = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || page < 1) return "--page needs a page number from 1";
  return "";
}

// --lines N: the page length, instead of the machine's.
bool linesOf(const Invocation& inv, int& pageLines) {
  if (!inv.has("lines")) return true;
  char* end = nullptr;
  const std::string text = inv.value("lines");
  const long lines = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || lines < 1 || lines > pcside::kMaxPageLines) return false;
  pageLines = static_cast<int>(lines);
  return true;
}

// The page renderer, in this process's place, with the stream resolved and
// the page length chosen; it reads the stream and gives every message after.
int renderPages(const std::string& stream, int pageLines, const Invocation& inv, long page) {
  const std::string renderer = pcside::findPageRenderer();
  if (renderer.empty()) {
    std::fprintf(stderr, "pcside print: the page renderer is not in %s\n", pcside::programFolder().c_str());
    return kExitFailed;
  }
  const std::string lines = std::to_string(pageLines), number = std::to_string(page);
  std::vector<const char*> argv{renderer.c_str(), inv.has("pdf") ? "pdf" : "png", lines.c_str()};
  if (inv.has("png")) argv.push_back(number.c_str());
  const std::string out = inv.has("pdf") ? inv.value("pdf") : inv.value("png");
  argv.push_back(out.c_str());
  argv.push_back(stream.c_str());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  execv(renderer.c_str(), const_cast<char* const*>(argv.data()));
  std::fprintf(stderr, "pcside print: %s: %s\n", renderer.c_str(), std::strerror(errno));
  return kExitFailed;
}

int print(const Invocation& inv) {
  long page = 1;
  if (std::string err = outputOf(inv, page); !err.empty()) return misuse(&printCommand(), err);
  bool isDefault = false;
  const std::string folder = machineFolderOf(inv, isDefault);
  std::string stream = inv.operands.empty() ? "" : inv.operands[0];
  int pageLines = pcside::kDefaultPageLines;
  // A stream of its own with its page length needs no machine.
  const bool ownFormat = inv.has("lines") && !stream.empty();
  if (!ownFormat && !readMachine(folder, stream, pageLines)) return kExitFailed;
  if (!linesOf(inv, pageLines))
    return misuse(&printCommand(), "--lines needs a page length from 1 to " + std::to_string(pcside::kMaxPageLines));
  return renderPages(stream, pageLines, inv, page);
}

}  // namespace

const Command& printCommand() {
  static const Command c{
      "print", "[FILE]", "show a saved printer stream as pages: a PDF, or a PNG of one page",
      "Lays FILE (by default the machine's printer file, printer.out) out on paper as\n"
      "the machine's dot-matrix printer would: 80 columns, [printer] page-length lines\n"
      "a page (66), bold where characters were struck twice, code page 437 glyphs.\n",
      {kMachineOption,
       {"pdf", 0, "OUT.pdf", "write every page into this PDF"},
       {"png", 0, "OUT.png", "write one page as a picture at 100 dots an inch"},
       {"page", 0, "N", "the page of --png (default 1)"},
       {"lines", 0, "N", "lines a page, instead of the machine's [printer] page-length"}},
      0, 1, false, print};
  return c;
}

}  // namespace launcher

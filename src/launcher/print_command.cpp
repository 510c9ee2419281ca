// pcside print: a saved LPT1 stream as the printer would have put it on
// paper, as a PDF of every page or a PNG picture of one.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands.h"
#include "machine_folder.h"
#include "pcside/host_file.h"
#include "pcside/machine_ini.h"
#include "pcside/printer/paper.h"
#include "pcside/printer/render.h"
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

std::string render(const std::vector<pcside::printer::Page>& pages, const Invocation& inv, long page,
                   const std::string& stream) {
  if (inv.has("pdf")) return pcside::printer::writePdf(pages, inv.value("pdf"));
  if (page > static_cast<long>(pages.size()))
    return stream + " has " + std::to_string(pages.size()) + " page(s), not " + std::to_string(page);
  return pcside::printer::writePng(pages[page - 1], inv.value("png"));
}

int print(const Invocation& inv) {
  long page = 1;
  if (std::string err = outputOf(inv, page); !err.empty()) return misuse(&printCommand(), err);
  bool isDefault = false;
  const std::string folder = machineFolderOf(inv, isDefault);
  std::string stream = inv.operands.empty() ? "" : inv.operands[0];
  int pageLines = pcside::kDefaultPageLines;
  if (!readMachine(folder, stream, pageLines)) return kExitFailed;
  std::string bytes;
  if (!pcside::readHostFile(stream, bytes)) {
    std::fprintf(stderr, "pcside print: %s: %s\n", stream.c_str(), std::strerror(errno));
    return kExitFailed;
  }
  pcside::printer::PaperFormat format;
  format.lines = pageLines;
  const std::vector<pcside::printer::Page> pages = pcside::printer::layOutPages(bytes, format);
  if (pages.empty()) {
    std::fprintf(stderr, "pcside print: %s: nothing was printed\n", stream.c_str());
    return kExitFailed;
  }
  if (std::string err = render(pages, inv, page, stream); !err.empty()) {
    std::fprintf(stderr, "pcside print: %s\n", err.c_str());
    return kExitFailed;
  }
  std::printf("%s: %zu page(s); %s written\n", stream.c_str(), pages.size(),
              (inv.has("pdf") ? inv.value("pdf") : inv.value("png")).c_str());
  return 0;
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
       {"page", 0, "N", "the page of --png (default 1)"}},
      0, 1, false, print};
  return c;
}

}  // namespace launcher

// The page renderer: lays a saved printer stream out on paper and writes it
// as a PDF of every page or a PNG of one. It is a program of its own so that
// only printing loads cairo and its fonts: `pcside print` runs it, and so
// does a program whose print job goes out as a PDF.
//
//   printed-pages.bin pdf LINES OUT.pdf STREAM
//   printed-pages.bin png LINES PAGE OUT.png STREAM
//
// Its messages are those of `pcside print`, which it does the work of.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "pcside/host_file.h"
#include "pcside/printer/paper.h"
#include "pcside/printer/printer_settings.h"
#include "pcside/printer/render.h"

namespace {

using namespace pcside::printer;

constexpr int kFailed = 1;
constexpr int kMisuse = 2;

// A whole number from 1 to most, or 0.
long countOf(const char* text, long most) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  return *text != 0 && *end == 0 && n >= 1 && n <= most ? n : 0;
}

// Writes the PDF, or the PNG of page `page`; pages gets how many the stream made.
std::string render(const std::string& bytes, const PaperFormat& format, const std::string& out, long page,
                   const std::string& stream, size_t& pages) {
  if (page == 0) {
    std::string err = writePdf(bytes, format, out, &pages);
    if (pages == 0) unlink(out.c_str());
    return err;
  }
  std::optional<Page> chosen;
  long number = 0;
  pages = layOutPages(bytes, format, [&](const Page& p) {
    if (++number == page) chosen = p;
  });
  if (pages == 0) return "";
  if (!chosen) return stream + " has " + std::to_string(pages) + " page(s), not " + std::to_string(page);
  return writePng(*chosen, out);
}

}  // namespace

int main(int argc, char** argv) {
  const bool pdf = argc == 5 && std::strcmp(argv[1], "pdf") == 0;
  const bool png = argc == 6 && std::strcmp(argv[1], "png") == 0;
  PaperFormat format;
  format.lines = static_cast<int>(countOf(argc > 2 ? argv[2] : "", pcside::kMaxPageLines));
  const long page = png ? countOf(argv[3], LONG_MAX) : 0;
  if ((!pdf && !png) || format.lines == 0 || (png && page == 0)) {
    std::fputs("usage: printed-pages.bin pdf LINES OUT.pdf STREAM | png LINES PAGE OUT.png STREAM\n", stderr);
    return kMisuse;
  }
  const std::string out = argv[argc - 2], stream = argv[argc - 1];
  std::string bytes;
  if (!pcside::readHostFile(stream, bytes)) {
    std::fprintf(stderr, "pcside print: %s: %s\n", stream.c_str(), std::strerror(errno));
    return kFailed;
  }
  size_t pages = 0;
  const std::string err = render(bytes, format, out, page, stream, pages);
  if (pages == 0) {
    std::fprintf(stderr, "pcside print: %s: nothing was printed\n", stream.c_str());
    return kFailed;
  }
  if (!err.empty()) {
    std::fprintf(stderr, "pcside print: %s\n", err.c_str());
    return kFailed;
  }
  std::printf("%s: %zu page(s); %s written\n", stream.c_str(), pages, out.c_str());
  return 0;
}

// A 100-page print job, as the shell's Print sends it with a bold header,
// page numbers and 60 lines of 72 characters a page, laid out on paper and
// written as a PDF (and a 1000-page one, to see the cost grow with the
// pages); and one page of it as a PNG preview.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pcside/printer/paper.h"
#include "pcside/printer/render.h"

namespace {

constexpr int kPages = 100, kLinesPerPage = 60, kLineLength = 72;

std::string emphasised(const std::string& s) { return s + std::string(s.size(), '\b') + s + "\b \r\n"; }

std::string printJob(int pageCount = kPages) {
  std::string job = emphasised("Quarterly report");
  for (int page = 1; page <= pageCount; ++page) {
    job += std::string(39, ' ') + emphasised("-" + std::to_string(page) + "-") + "\r\n";
    for (int line = 0; line < kLinesPerPage; ++line) {
      std::string text;
      while (text.size() < kLineLength) text += "line " + std::to_string(page * 100 + line) + " of the text ";
      job += text.substr(0, kLineLength) + "\r\n";
    }
    job += "\f";
  }
  return job;
}

std::string tempFile(const char* suffix) {
  return "/tmp/pcside-printer-bench-" + std::to_string(getpid()) + suffix;
}

void BM_JobToPdf(benchmark::State& state) {
  const int pageCount = static_cast<int>(state.range(0));
  const std::string job = printJob(pageCount);
  const std::string pdf = tempFile(".pdf");
  for (auto _ : state) {
    size_t pages = 0;
    const std::string err = pcside::printer::writePdf(job, {}, pdf, &pages);
    if (!err.empty()) state.SkipWithError(err.c_str());
    if (pages != static_cast<size_t>(pageCount)) state.SkipWithError("wrong page count");
  }
  state.SetItemsProcessed(state.iterations() * pageCount);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(job.size()));
  unlink(pdf.c_str());
}
BENCHMARK(BM_JobToPdf)->Arg(kPages)->Arg(10 * kPages)->Unit(benchmark::kMillisecond);

void BM_HundredPageJobLaidOut(benchmark::State& state) {
  const std::string job = printJob();
  for (auto _ : state)
    benchmark::DoNotOptimize(pcside::printer::layOutPages(job, {}, [](const pcside::printer::Page&) {}));
  state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_HundredPageJobLaidOut)->Unit(benchmark::kMillisecond);

void BM_OnePagePreviewPng(benchmark::State& state) {
  const std::vector<pcside::printer::Page> pages = pcside::printer::layOutPages(printJob(), {});
  const std::string png = tempFile(".png");
  for (auto _ : state) {
    const std::string err = pcside::printer::writePng(pages[0], png);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  unlink(png.c_str());
}
BENCHMARK(BM_OnePagePreviewPng)->Unit(benchmark::kMillisecond);

}  // namespace

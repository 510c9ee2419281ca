// A 100-page print job, as the shell's Print sends it with a bold header,
// page numbers and 60 lines of 72 characters a page, laid out on paper and
// written as a PDF; and one page of it as a PNG preview.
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

std::string hundredPageJob() {
  std::string job = emphasised("Quarterly report");
  for (int page = 1; page <= kPages; ++page) {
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

void BM_HundredPageJobToPdf(benchmark::State& state) {
  const std::string job = hundredPageJob();
  const std::string pdf = tempFile(".pdf");
  for (auto _ : state) {
    const std::vector<pcside::printer::Page> pages = pcside::printer::layOutPages(job, {});
    if (pages.size() != kPages) state.SkipWithError("wrong page count");
    const std::string err = pcside::printer::writePdf(pages, pdf);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  state.SetItemsProcessed(state.iterations() * kPages);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(job.size()));
  unlink(pdf.c_str());
}
BENCHMARK(BM_HundredPageJobToPdf)->Unit(benchmark::kMillisecond);

void BM_HundredPageJobLaidOut(benchmark::State& state) {
  const std::string job = hundredPageJob();
  for (auto _ : state) benchmark::DoNotOptimize(pcside::printer::layOutPages(job, {}));
  state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_HundredPageJobLaidOut)->Unit(benchmark::kMillisecond);

void BM_OnePagePreviewPng(benchmark::State& state) {
  const std::vector<pcside::printer::Page> pages = pcside::printer::layOutPages(hundredPageJob(), {});
  const std::string png = tempFile(".png");
  for (auto _ : state) {
    const std::string err = pcside::printer::writePng(pages[0], png);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  unlink(png.c_str());
}
BENCHMARK(BM_OnePagePreviewPng)->Unit(benchmark::kMillisecond);

}  // namespace

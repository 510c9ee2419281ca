// Find first / find next over a folder of 10,000 host files: once with
// names that are 8.3 names already, once with long names that all need a
// generated short name.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "pcside/dos/dos.h"
#include "support/test_machine.h"

namespace {

constexpr int kFiles = 10000;

void fill(const std::string& folder, bool longNames) {
  char name[64];
  for (int i = 0; i < kFiles; ++i) {
    if (longNames) std::snprintf(name, sizeof name, "/Quarterly report %05d.document", i);
    else std::snprintf(name, sizeof name, "/F%07d.TXT", i);
    int fd = open((folder + name).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  }
}

void searchAll(benchmark::State& state, bool longNames) {
  testsupport::TestMachine machine;
  fill(machine.drive('C'), longNames);
  for (auto _ : state) {
    pcside::dos::SearchRecord record{};
    int found = 0;
    for (int r = pcside::dos::findFirst("C:\\*.*", 0x37, record); r == 0; r = pcside::dos::findNext(record))
      ++found;
    if (found != kFiles) state.SkipWithError("not every file was found");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_FindAll10000ShortNames(benchmark::State& state) { searchAll(state, false); }
void BM_FindAll10000LongNames(benchmark::State& state) { searchAll(state, true); }
BENCHMARK(BM_FindAll10000ShortNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll10000LongNames)->Unit(benchmark::kMillisecond);

}  // namespace

// A program's first search of a folder of 100 files named in small letters,
// each in a power-on of its own: the folder is read and named (every name is
// remembered, since the host spells it otherwise), then each file stat'd.
void BM_FirstSearchOf100SmallLetterNames(benchmark::State& state) {
  constexpr int kShown = 100;
  for (auto _ : state) {
    state.PauseTiming();
    auto machine = std::make_unique<testsupport::TestMachine>();
    char name[32];
    for (int i = 1; i <= kShown; ++i) {
      std::snprintf(name, sizeof name, "/f%05d.txt", i);
      int fd = open((machine->drive('C') + name).c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) close(fd);
    }
    state.ResumeTiming();
    pcside::dos::SearchRecord record{};
    int found = 0;
    for (int r = pcside::dos::findFirst("C:\\*.*", 0x37, record); r == 0; r = pcside::dos::findNext(record)) ++found;
    if (found != kShown) state.SkipWithError("not every file was found");
    state.PauseTiming();
    machine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kShown);
}
BENCHMARK(BM_FirstSearchOf100SmallLetterNames)->Unit(benchmark::kMicrosecond)->Iterations(300);

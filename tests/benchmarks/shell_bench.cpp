// The shell's list: cells a bar move changes on a full page (only the two
// entries that change colour should), and the time to read and draw a
// directory of 255 entries.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "pcside/dos/dos.h"
#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "pcside/terminal/frame.h"
#include "pcside/terminal/renderer.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/varnok.h"
#include "support/test_machine.h"

namespace {

constexpr uint8_t kScanRight = 0x4D;

// A root of C: with count files and a configuration that lists only them;
// the shell has started on it and waits for a key.
void startShellOn(testsupport::TestMachine& m, int count) {
  std::ofstream(m.drive('C') + "/VARNOKSW.CFG")
      << "*\r\n*\r\n*\r\n*.TXT\r\n60\r\n";
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/F%04d.TXT", i);
    std::ofstream(m.drive('C') + name);
  }
  pcside::dos::selectDrive(2);
  pcside::dos::changeDirectory("C:\\");
  m.keys("");
  pcside::runAttached("", varnok::Main);  // ends with 124 at the first key wait
}

int changedCells(const uint8_t* before, const uint8_t* after) {
  int changed = 0;
  for (int cell = 0; cell < pcside::kRows * pcside::kColumns; ++cell)
    if (std::memcmp(before + 2 * cell, after + 2 * cell, 2) != 0) ++changed;
  return changed;
}

void BM_BarMoveOnFullPage(benchmark::State& state) {
  testsupport::TestMachine m;
  startShellOn(m, 150);
  std::array<uint8_t, sizeof pcside::MachineState::video> before{};
  long cells = 0;
  for (auto _ : state) {
    std::memcpy(before.data(), pcside::machine().video, before.size());
    varnok::FirstKey = 0;
    varnok::ScanCode = kScanRight;
    varnok::MoveSelection();
    cells += changedCells(before.data(), pcside::machine().video);
  }
  state.counters["cells_changed_per_move"] =
      benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BarMoveOnFullPage)->Unit(benchmark::kMicrosecond);

// The same move as the presenter sends it: the bytes from one frame to the next.
void BM_BarMoveBytesToTerminal(benchmark::State& state) {
  testsupport::TestMachine m;
  startShellOn(m, 150);
  pcside::terminal::Renderer renderer;
  std::string out;
  renderer.render(pcside::terminal::captureFrame(pcside::machine()), out);
  long bytes = 0;
  for (auto _ : state) {
    varnok::FirstKey = 0;
    varnok::ScanCode = kScanRight;
    varnok::MoveSelection();
    out.clear();
    renderer.render(pcside::terminal::captureFrame(pcside::machine()), out);
    bytes += static_cast<long>(out.size());
  }
  state.counters["bytes_per_move"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BarMoveBytesToTerminal)->Unit(benchmark::kMicrosecond);

void BM_ReadAndDraw255Entries(benchmark::State& state) {
  testsupport::TestMachine m;
  startShellOn(m, 255);
  for (auto _ : state) {
    varnok::FirstKey = 1;
    varnok::RereadFlag = true;
    varnok::ReadDirectory(varnok::FilePattern, varnok::FindAttribute);
    if (varnok::EntryCount != 255) state.SkipWithError("the directory was not read whole");
  }
}
BENCHMARK(BM_ReadAndDraw255Entries)->Unit(benchmark::kMillisecond);

}  // namespace

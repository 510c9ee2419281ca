// The machine file's part of every start: power-on (the file made, the
// settings written) and a program attaching to it and reading its screen,
// with the file on a disk file system (/tmp) and in memory (/dev/shm).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "pcside/boot.h"
#include "pcside/machine.h"
#include "support/test_machine.h"

namespace {

void powerOnAndAttach(benchmark::State& state, const std::string& folder) {
  if (access(folder.c_str(), W_OK) != 0) {
    state.SkipWithError((folder + " cannot be written").c_str());
    return;
  }
  testsupport::TestMachine m;  // its machine folder; a machine file of its own per round
  std::string file = folder + "/pcside-bench-machine-" + std::to_string(getpid());
  for (auto _ : state) {
    std::string err = pcside::bootMachine(m.folder(), file);
    if (!err.empty()) {
      state.SkipWithError(err.c_str());
      break;
    }
    pcside::detachMachine();
    if (!pcside::attachMachine(file)) {
      state.SkipWithError("cannot attach");
      break;
    }
    uint8_t cells[sizeof pcside::MachineState::video];
    std::memcpy(cells, pcside::machine().video, sizeof cells);
    benchmark::DoNotOptimize(cells);
    pcside::machine().cursorColumn = 1;
    pcside::detachMachine();
    unlink(file.c_str());
  }
}

void BM_PowerOnAndAttachOnDisk(benchmark::State& state) { powerOnAndAttach(state, "/tmp"); }
void BM_PowerOnAndAttachInMemory(benchmark::State& state) { powerOnAndAttach(state, "/dev/shm"); }
BENCHMARK(BM_PowerOnAndAttachOnDisk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PowerOnAndAttachInMemory)->Unit(benchmark::kMicrosecond);

}  // namespace

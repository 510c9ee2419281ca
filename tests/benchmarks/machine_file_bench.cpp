// The machine file's part of every start: power-on (the file made, the
// settings written) and a program attaching to it and reading its screen,
// with the file on a disk file system (/tmp) and in memory (/dev/shm).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "pcside/boot.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/dos/hostfs/shared_listings.h"
#include "pcside/dos/hostfs/short_name_memory.h"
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

// What a program started late in a power-on pays for the names given
// before it: it lists a small folder after another program named the
// files of a big one (range: the big folder's files).
void BM_SmallFolderAfterManyNamesGiven(benchmark::State& state) {
  testsupport::TestMachine m;
  std::string big = m.drive('C') + "/BIG", small = m.drive('C') + "/SMALL";
  std::filesystem::create_directories(big);
  std::filesystem::create_directories(small);
  for (int i = 0; i < state.range(0); ++i) std::ofstream(big + "/f" + std::to_string(100000 + i) + ".txt");
  for (int i = 0; i < 3; ++i) std::ofstream(small + "/s" + std::to_string(i) + ".txt");
  pcside::dos::SearchRecord r{};
  for (int rc = pcside::dos::findFirst("C:\\BIG\\*.*", 0, r); rc == 0; rc = pcside::dos::findNext(r)) {
  }
  for (auto _ : state) {
    pcside::dos::hostfs::forgetListings();
    pcside::dos::hostfs::forgetSharedListings();  // it reads the folder, and so the names log
    pcside::dos::hostfs::forgetReadLog();
    int found = 0;
    for (int rc = pcside::dos::findFirst("C:\\SMALL\\*.*", 0, r); rc == 0; rc = pcside::dos::findNext(r)) ++found;
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_SmallFolderAfterManyNamesGiven)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1000)->Arg(13500);

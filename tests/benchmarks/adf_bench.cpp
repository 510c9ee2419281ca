// A full 880K floppy image: the list writer over it and AREAD of every file
// of it to drive C:, beside the Debian tool unadf extracting the same disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "outside/amiga/adf/image_volume.h"
#include "outside/amiga/list_writer.h"
#include "outside/janus/utilities.h"
#include "pcside/runtime.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

// Files of 1K to 40K until the disk takes no more.
std::vector<std::string> FillDisk(const std::string& image) {
  std::vector<std::string> names;
  amiga::adf::createImageFile(image, false, false, "Full");
  std::shared_ptr<amiga::Volume> disk;
  amiga::adf::openImageVolume("DF0", image, disk);
  for (int i = 0;; ++i) {
    std::string name = "file" + std::to_string(i) + ".bin";
    // Sizes run from 1024 to 41983 bytes in a fixed scattered order (1024, 8943, 16862 and so on),
    // so every run fills the disk alike.
    size_t size = 1024 + static_cast<size_t>(i * 7919) % (40 * 1024);
    std::unique_ptr<amiga::FileSink> sink;
    if (!disk->openWrite({name}, sink).empty()) break;
    sink->write(std::string(size, static_cast<char>('a' + i % 26)));
    if (!sink->commit(0).empty()) {
      // The last one did not fit: fill the rest with what still goes.
      uint64_t free = 0;
      disk->freeBytes(free);
      // The smallest file, 1024 bytes, takes three data blocks of 488 bytes and a header: four
      // blocks, or 2048 bytes. With less than that free, no later size could fit.
      if (free < 2048) break;
      continue;
    }
    // Only committed files are listed. Skipped sizes leave gaps in the numbering, so callers must
    // use this list and not count up from 0.
    names.push_back(name);
  }
  return names;
}

class FullDisk {
 public:
  // The machine comes first because its folder holds both the image and the ram drive. The disk is
  // filled here, outside the timed loops.
  FullDisk() : machine({{'C', "fixed"}}, "[amiga]\nRAM = ram\nDF0 = full.adf\n") {
    fs::create_directories(machine.folder() + "/ram");
    names = FillDisk(image());
  }
  std::string image() const { return machine.folder() + "/full.adf"; }
  testsupport::TestMachine machine;
  std::vector<std::string> names;
};

void BM_FullFloppyListed(benchmark::State& state) {
  FullDisk disk;
  for (auto _ : state)
    if (!amiga::writeDirectoryList("DF0:").empty()) state.SkipWithError("the list was not written");
  // Counts files, not passes, so the three benchmarks report comparable items per second.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(disk.names.size()));
}

void BM_FullFloppyEveryFileReadToDos(benchmark::State& state) {
  FullDisk disk;
  for (auto _ : state) {
    for (const std::string& name : disk.names) {
      // Each file goes to the same C:\F.BIN, so drive C: does not fill up over the passes.
      int code = pcside::runAttached(" DF0:" + name + " C:\\F.BIN /B", [](const std::string& t) { janus::aread(t); });
      if (code != 0) state.SkipWithError("AREAD failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(disk.names.size()));
}

void BM_FullFloppyExtractedByUnadf(benchmark::State& state) {
  FullDisk disk;
  std::string out = disk.machine.folder() + "/out";
  for (auto _ : state) {
    // Emptying the folder gives each pass the same start; it lies inside the timed loop, so its
    // cost is part of the result.
    fs::remove_all(out);
    fs::create_directories(out);
    std::string log;
    if (testsupport::runCommand("unadf '" + disk.image() + "' -d '" + out + "'", &log) != 0)
      state.SkipWithError("unadf failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(disk.names.size()));
}

BENCHMARK(BM_FullFloppyListed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFloppyEveryFileReadToDos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFloppyExtractedByUnadf)->Unit(benchmark::kMillisecond);

}  // namespace

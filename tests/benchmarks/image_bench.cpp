// Image drives against mtools, side by side: a search over a full root of
// 224 entries on a 1.44M image, and copying 1 MB onto it. The mtools runs
// are whole processes, so a run that copies an empty file is timed too:
// what a tool's start costs, to set against both.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "pcside/dos/dos.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;
constexpr int kRootEntries = 224;
constexpr size_t kCopyBytes = 1024 * 1024;

struct Bench {
  std::string folder;
  std::string image;
  Bench() {
    char pattern[] = "/tmp/pcside-imgbench-XXXXXX";
    folder = mkdtemp(pattern) ? pattern : "/tmp";
    image = folder + "/bench.img";
    testsupport::runCommand("/sbin/mkfs.fat -C '" + image + "' 1440 >/dev/null 2>&1");
    std::ofstream(folder + "/payload.bin", std::ios::binary) << std::string(kCopyBytes, 'p');
    std::ofstream(folder + "/empty.bin", std::ios::binary);
  }
  ~Bench() { fs::remove_all(folder); }
  std::string ini() const { return "[drive A]\npath = " + image + "\nkind = image\n"; }
  int tool(const std::string& command) const {
    return testsupport::runCommand("MTOOLSRC=/dev/null " + command + " >/dev/null 2>&1");
  }
};

// The root of A: full: 224 empty files.
void fillRoot() {
  for (int i = 0; i < kRootEntries; ++i) {
    dos::Handle h = -1;
    dos::createFile("A:\\F" + std::to_string(i) + ".TXT", 0, h);
    dos::closeFile(h);
  }
}

void BM_ImageSearchFullRoot(benchmark::State& state) {
  Bench b;
  testsupport::TestMachine machine({{'C', "fixed"}}, b.ini());
  fillRoot();
  for (auto _ : state) {
    dos::SearchRecord r{};
    int found = 0;
    for (int e = dos::findFirst("A:\\*.*", 0x37, r); e == 0; e = dos::findNext(r)) ++found;
    if (found != kRootEntries) state.SkipWithError("not every entry was found");
  }
  state.SetItemsProcessed(state.iterations() * kRootEntries);
}
BENCHMARK(BM_ImageSearchFullRoot)->Unit(benchmark::kMicrosecond);

void BM_MdirFullRoot(benchmark::State& state) {
  Bench b;
  {
    testsupport::TestMachine machine({{'C', "fixed"}}, b.ini());
    fillRoot();
  }
  for (auto _ : state) b.tool("mdir -b -i '" + b.image + "' ::");
  state.SetItemsProcessed(state.iterations() * kRootEntries);
}
BENCHMARK(BM_MdirFullRoot)->Unit(benchmark::kMicrosecond);

void BM_ImageCopyOneMegabyte(benchmark::State& state) {
  Bench b;
  testsupport::TestMachine machine({{'C', "fixed"}}, b.ini());
  const std::string payload(kCopyBytes, 'p');
  for (auto _ : state) {
    dos::Handle h = -1;
    if (dos::createFile("A:\\PAYLOAD.BIN", 0, h) != 0) state.SkipWithError("cannot create");
    size_t done = 0;
    // In the 4K pieces a DOS copy program writes.
    for (size_t at = 0; at < kCopyBytes; at += 4096) dos::writeFile(h, payload.data() + at, 4096, done);
    dos::closeFile(h);
    dos::deleteFile("A:\\PAYLOAD.BIN");
  }
  state.SetBytesProcessed(state.iterations() * kCopyBytes);
}
BENCHMARK(BM_ImageCopyOneMegabyte)->Unit(benchmark::kMillisecond);

// mcopy of a host file onto the image and mdel of it again, each a process.
void mcopyAndDelete(benchmark::State& state, const char* hostName, const char* dosName, bool bytes) {
  Bench b;
  for (auto _ : state) {
    b.tool("mcopy -o -i '" + b.image + "' '" + b.folder + "/" + hostName + "' ::" + dosName);
    b.tool("mdel -i '" + b.image + "' ::" + dosName);
  }
  if (bytes) state.SetBytesProcessed(state.iterations() * kCopyBytes);
}

void BM_McopyOneMegabyte(benchmark::State& state) { mcopyAndDelete(state, "payload.bin", "PAYLOAD.BIN", true); }
BENCHMARK(BM_McopyOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_McopyEmptyFile(benchmark::State& state) { mcopyAndDelete(state, "empty.bin", "EMPTY.BIN", false); }
BENCHMARK(BM_McopyEmptyFile)->Unit(benchmark::kMillisecond);

}  // namespace

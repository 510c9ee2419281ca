// The DOS layer on big folders and big files, each beside a host peer in
// the same run: find first/next against `ls -f`, the shell's copy and the
// Janus transfers against `cp`, a file written into a big folder against
// one into a small folder, the shell's start on a sized drive with and
// without 10,000 more files, and the memory of 63 re-reads of a big folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "outside/janus/utilities.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/runtime.h"
#include "shell/commands/file_transfer.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/varnok.h"
#include "support/test_machine.h"

namespace {

namespace dos = pcside::dos;
namespace fs = std::filesystem;

// Files are numbered from 0 through format, which must take one int and give a name of at most 63
// characters; snprintf cuts a longer one, and cut names could coincide. A file already there keeps
// its content, and one that cannot be opened is passed over, so a shortfall shows only to a caller
// that counts.
void emptyFiles(const std::string& folder, int count, const char* format) {
  fs::create_directories(folder);
  char name[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, format, i);
    int fd = open((folder + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  }
}

// Makes a path one shell word; s must hold no single quote, which would end the quoting early.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Counts entries by running one search to its end: findNext goes on from the record findFirst
// filled, and the first nonzero result stops the count, so a search that fails at once gives 0.
// Attribute 0x37 takes in directories, so in a subfolder "." and ".." count too: 10,000 files give
// 10,002.
int findAll(const std::string& pattern) {
  dos::SearchRecord record{};
  int found = 0;
  for (int r = dos::findFirst(pattern, 0x37, record); r == 0; r = dos::findNext(record)) ++found;
  return found;
}

// --- find first/next over 10,000 files beside ls -f -------------------------

void BM_Find10000_KeptListing(benchmark::State& state) {
  testsupport::TestMachine m;
  emptyFiles(m.drive('C') + "/BIG", 10000, "Quarterly report %05d.document");
  for (auto _ : state)
    if (findAll("C:\\BIG\\*.*") != 10002) state.SkipWithError("not every file was found");
}
BENCHMARK(BM_Find10000_KeptListing)->Unit(benchmark::kMillisecond)->UseRealTime();

// Differs from the kept-listing run by one call per round, so the gap between the two times is the
// cost of reading the folder again.
void BM_Find10000_FolderReadAfresh(benchmark::State& state) {
  testsupport::TestMachine m;
  emptyFiles(m.drive('C') + "/BIG", 10000, "Quarterly report %05d.document");
  for (auto _ : state) {
    dos::hostfs::forgetListings();  // as the first search of a new program
    if (findAll("C:\\BIG\\*.*") != 10002) state.SkipWithError("not every file was found");
  }
}
BENCHMARK(BM_Find10000_FolderReadAfresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// ls -f lists names only; with -l it also looks at each entry, as a search does.
void listWithLs(benchmark::State& state, const char* options) {
  testsupport::TestMachine m;
  emptyFiles(m.drive('C') + "/BIG", 10000, "Quarterly report %05d.document");
  std::string command = std::string("ls ") + options + " " + quoted(m.drive('C') + "/BIG") + " >/dev/null";
  for (auto _ : state)
    if (testsupport::runCommand(command) != 0) state.SkipWithError("ls failed");
}
void BM_Find10000_PeerLsF(benchmark::State& state) { listWithLs(state, "-f"); }
// The order of the letters matters where GNU ls lets -f cancel an earlier -l: with f first, the
// long listing stays on.
void BM_Find10000_PeerLsFl(benchmark::State& state) { listWithLs(state, "-fl"); }
// Wall-clock time is needed here because ls works in a child process, whose processor time is not
// counted in this thread's.
BENCHMARK(BM_Find10000_PeerLsF)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Find10000_PeerLsFl)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- one file written into a folder of 10 and of 10,000 ----------------------

void writeOneFile(benchmark::State& state) {
  testsupport::TestMachine m;
  emptyFiles(m.drive('C') + "/DIR", static_cast<int>(state.range(0)), "Existing file %05d.txt");
  findAll("C:\\DIR\\*.*");  // the folder as the shell has read it
  std::string data(4096, 'd');
  for (auto _ : state) {
    dos::Handle h = -1;
    size_t done = 0;
    if (dos::createFile("C:\\DIR\\NEWFILE.TXT", 0, h) != 0) state.SkipWithError("cannot create");
    dos::writeFile(h, data.data(), data.size(), done);
    dos::closeFile(h);
    // Deleting inside the round puts the folder back to its starting count, so each create meets a
    // free name and the folder does not grow; the time reported therefore includes the delete.
    dos::deleteFile("C:\\DIR\\NEWFILE.TXT");
  }
}
void BM_WriteOneFileIntoFolderOf(benchmark::State& state) { writeOneFile(state); }
BENCHMARK(BM_WriteOneFileIntoFolderOf)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// --- the shell's start on a sized C: ----------------------------------------

void shellStart(benchmark::State& state) {
  testsupport::TestMachine m({testsupport::DriveSpec('C', "fixed", "", "40M")});
  // The temporary stream is closed at the end of this statement, so the configuration is complete
  // before the shell starts.
  std::ofstream(m.drive('C') + "/VARNOKSW.CFG") << "*\r\n*\r\n*\r\n*.*\r\n60\r\n";
  // The extra files are empty and sit in a subfolder, so they add entries to the drive but no file
  // data, and only DATA itself to the root. Names run from F0000000.TXT to F0009999.TXT and
  // already fit the DOS 8.3 form.
  if (state.range(0)) emptyFiles(m.drive('C') + "/DATA", 10000, "F%07d.TXT");
  for (auto _ : state) {
    // Drives count from 0 for A:, so 2 is C:. Drive and folder are set each round so that every
    // start begins in the same place, wherever the last run ended.
    dos::selectDrive(2);
    dos::changeDirectory("C:\\");
    m.keys("");
    pcside::runAttached("", varnok::Main);  // ends with 124 at the first key wait
  }
}
void BM_ShellStartOnSizedDrive_MoreFiles(benchmark::State& state) { shellStart(state); }
BENCHMARK(BM_ShellStartOnSizedDrive_MoreFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- 63 re-reads of a 13,500-file folder by the shell -----------------------

long residentKb() {
  // A line such as "VmRSS:   12345 kB" gives 12345: substr drops the six-character label, and stol
  // skips the blanks and stops at the unit. Without such a line the result is 0.
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void BM_ShellRereadsBigFolder63Times(benchmark::State& state) {
  testsupport::TestMachine m;
  std::ofstream(m.drive('C') + "/VARNOKSW.CFG") << "*\r\n*\r\n*\r\n*.*\r\n60\r\n";
  emptyFiles(m.drive('C'), 13500, "A long host name %05d.text");
  dos::selectDrive(2);
  dos::changeDirectory("C:\\");
  m.keys("");
  // One run up to the first key wait comes before the loop, which then calls ReadDirectory
  // directly with the pattern and attribute held in the shell's state.
  pcside::runAttached("", varnok::Main);
  long first = 0, last = 0;
  for (auto _ : state) {
    for (int i = 0; i < 63; ++i) {
      // Both are set again before each call, so every pass starts from the same values whatever
      // the previous read left in them.
      varnok::FirstKey = 1;
      varnok::RereadFlag = true;
      varnok::ReadDirectory(varnok::FilePattern, varnok::FindAttribute);
      // The baseline is taken after the first re-read, so memory that read needs is not counted as
      // growth; the figure covers the 62 reads that follow.
      if (i == 0 && first == 0) first = residentKb();
    }
    last = residentKb();
  }
  state.counters["rss_after_first_kb"] = static_cast<double>(first);
  state.counters["rss_after_63_kb"] = static_cast<double>(last);
  // From 20,000 kB to 21,000 kB gives 5; a shrinking process gives a negative figure. A baseline
  // of 0 reports 0 instead of dividing by it.
  state.counters["growth_percent"] = first ? 100.0 * static_cast<double>(last - first) / first : 0;
}
// One iteration is already 63 re-reads; a second would make the last reading follow 126, against
// the counter's name.
BENCHMARK(BM_ShellRereadsBigFolder63Times)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// --- big copies beside cp -----------------------------------------------------

void bigFile(const std::string& path, uint64_t bytes) {
  // Only whole 1 MiB blocks are written, so bytes should be a multiple of that: 1.5 MiB would give
  // a 2 MiB file.
  std::string block(1 << 20, 'x');
  // The first byte of each 4096-byte page becomes the page's number, 0 to 255, so no two pages
  // within a block are alike.
  for (size_t i = 0; i < block.size(); i += 4096) block[i] = static_cast<char>(i >> 12);
  std::ofstream out(path, std::ios::binary);
  for (uint64_t done = 0; done < bytes; done += block.size()) out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

constexpr uint64_t kGiB = 1ull << 30;
constexpr uint64_t kTransferBytes = 200ull << 20;

void BM_Copy1GiB_Shell(benchmark::State& state) {
  testsupport::TestMachine m;
  bigFile(m.drive('C') + "/BIG.DAT", kGiB);
  for (auto _ : state) {
    if (varnok::CopyFileTo("C:\\BIG.DAT", "C:\\COPY.DAT") != 0) state.SkipWithError("copy failed");
    // The delete is timed as well, matching the rm in the cp peer's command, and it lets every
    // round copy to a new file.
    dos::deleteFile("C:\\COPY.DAT");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kGiB));
}
BENCHMARK(BM_Copy1GiB_Shell)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Copy1GiB_PeerCp(benchmark::State& state) {
  testsupport::TestMachine m;
  bigFile(m.drive('C') + "/BIG.DAT", kGiB);
  std::string command = "cp " + quoted(m.drive('C') + "/BIG.DAT") + " " + quoted(m.drive('C') + "/COPY.DAT") +
                        " && rm " + quoted(m.drive('C') + "/COPY.DAT");
  for (auto _ : state)
    if (testsupport::runCommand(command) != 0) state.SkipWithError("cp failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kGiB));
}
BENCHMARK(BM_Copy1GiB_PeerCp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The base is built first with DH0 mapped to dh0, then the constructor makes that host folder, so
// it exists before a transfer or bigFile uses it.
struct AmigaMachine : testsupport::TestMachine {
  AmigaMachine() : testsupport::TestMachine({{'C', "fixed"}}, "[amiga]\nDH0 = dh0\n") {
    fs::create_directories(folder() + "/dh0");
  }
};

void BM_Aread200MiB(benchmark::State& state) {
  AmigaMachine m;
  bigFile(m.folder() + "/dh0/big.bin", kTransferBytes);
  for (auto _ : state) {
    // The tail begins with a blank, as DOS hands a program the text after its name.
    if (pcside::runAttached(" DH0:big.bin C:\\BIG.BIN /B", janus::aread) != 0) state.SkipWithError("AREAD failed");
    dos::deleteFile("C:\\BIG.BIN");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTransferBytes));
}
BENCHMARK(BM_Aread200MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Awrite200MiB(benchmark::State& state) {
  AmigaMachine m;
  bigFile(m.drive('C') + "/BIG.BIN", kTransferBytes);
  for (auto _ : state) {
    if (pcside::runAttached(" C:\\BIG.BIN DH0:big.bin /B", janus::awrite) != 0) state.SkipWithError("AWRITE failed");
    // The target lies in the Amiga folder, not on a DOS drive, so it is removed through the host's
    // file system.
    fs::remove(m.folder() + "/dh0/big.bin");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTransferBytes));
}
BENCHMARK(BM_Awrite200MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Transfer200MiB_PeerCp(benchmark::State& state) {
  AmigaMachine m;
  // The peer copies from dh0 to C:, the direction AREAD takes, and its size matches both
  // transfers, so its rate can be set beside either.
  bigFile(m.folder() + "/dh0/big.bin", kTransferBytes);
  std::string command = "cp " + quoted(m.folder() + "/dh0/big.bin") + " " + quoted(m.drive('C') + "/BIG.BIN") +
                        " && rm " + quoted(m.drive('C') + "/BIG.BIN");
  for (auto _ : state)
    if (testsupport::runCommand(command) != 0) state.SkipWithError("cp failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTransferBytes));
}
BENCHMARK(BM_Transfer200MiB_PeerCp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

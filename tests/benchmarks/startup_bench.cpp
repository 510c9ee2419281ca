// From `pcside run` to the program's first key wait: the launcher boots a
// machine, starts the probe program, which ends at its first key wait
// because the key script is empty.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "support/test_machine.h"

namespace {

void BM_RunToFirstKeyWait(benchmark::State& state) {
  testsupport::TestMachine machine;
  std::filesystem::create_symlink(testsupport::binFolder() + "/scriptprobe", machine.drive('C') + "/PROBE.EXE");
  std::string pcside = testsupport::binFolder() + "/pcside";
  std::string command = "'" + pcside + "' run -m '" + machine.folder() + "' --keys '' 'C:\\PROBE.EXE'";
  for (auto _ : state) {
    int code = testsupport::runCommand(command);
    if (code != 124) state.SkipWithError("the probe did not stop at its first key wait");
  }
}
BENCHMARK(BM_RunToFirstKeyWait)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

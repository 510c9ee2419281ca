// The headless key-script parser on any text: either a clear error, or a
// table that stays inside the machine's slots, with real keys and dump
// paths that end inside the pool.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "pcside/keyscript.h"
#include "pcside/machine.h"

namespace {

void noDrives(const std::string&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::machineFolder("", noDrives);  // the script is kept in the machine's file
  pcside::MachineState& m = pcside::machine();
  std::string_view script(reinterpret_cast<const char*>(data), size);
  std::string err = pcside::loadKeyScript(script, "/base");
  if (!err.empty()) return 0;
  FUZZ_CHECK(m.headless == 1);
  FUZZ_CHECK(m.scriptTokenCount <= pcside::kMaxScriptTokens);
  FUZZ_CHECK(m.scriptPoolUsed <= pcside::kScriptPoolSize);
  FUZZ_CHECK(m.scriptPosition == 0);
  const pcside::ScriptToken* tokens = pcside::scriptTokens();
  const char* pool = reinterpret_cast<const char*>(tokens + m.scriptTokenCount);
  for (uint32_t i = 0; i < m.scriptTokenCount; ++i) {
    const pcside::ScriptToken& t = tokens[i];
    if (t.kind == pcside::ScriptTokenKind::Key) {
      FUZZ_CHECK(t.key != 0);
    } else {
      FUZZ_CHECK(t.kind == pcside::ScriptTokenKind::Dump);
      FUZZ_CHECK(t.poolOffset < m.scriptPoolUsed);
      const char* path = pcside::scriptDumpPath(t);
      FUZZ_CHECK(path == pool + t.poolOffset);
      size_t room = m.scriptPoolUsed - t.poolOffset;
      FUZZ_CHECK(memchr(path, 0, room) != nullptr);
      FUZZ_CHECK(path[0] == '/');
    }
  }
  return 0;
}

// The headless key-script parser on any text: either a clear error, or a
// table that stays inside the machine's slots, with real keys and dump
// paths that end inside the pool.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "pcside/keyscript.h"
#include "pcside/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<pcside::MachineState> state(new pcside::MachineState{});
  pcside::MachineState& m = *state;
  std::string_view script(reinterpret_cast<const char*>(data), size);
  std::string err = pcside::loadKeyScript(m, script, "/base");
  if (!err.empty()) return 0;
  FUZZ_CHECK(m.headless == 1);
  FUZZ_CHECK(m.scriptTokenCount <= pcside::kMaxScriptTokens);
  FUZZ_CHECK(m.scriptPoolUsed <= pcside::kScriptPoolSize);
  FUZZ_CHECK(m.scriptPosition == 0);
  for (uint32_t i = 0; i < m.scriptTokenCount; ++i) {
    const pcside::ScriptToken& t = m.scriptTokens[i];
    if (t.kind == pcside::ScriptTokenKind::Key) {
      FUZZ_CHECK(t.key != 0);
    } else {
      FUZZ_CHECK(t.kind == pcside::ScriptTokenKind::Dump);
      FUZZ_CHECK(t.poolOffset < m.scriptPoolUsed);
      const char* path = &m.scriptPool[t.poolOffset];
      size_t room = m.scriptPoolUsed - t.poolOffset;
      FUZZ_CHECK(memchr(path, 0, room) != nullptr);
      FUZZ_CHECK(path[0] == '/');
    }
  }
  return 0;
}

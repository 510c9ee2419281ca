// machine.ini on any text: either "FILE:LINE: what" or settings that fit
// the machine: drives A: to P: once each on absolute folders, every text
// cut to its slot with its end in place.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "fuzz/fuzz_check.h"
#include "pcside/machine.h"
#include "pcside/machine_ini.h"

namespace {

template <size_t N>
bool terminated(const char (&text)[N]) {
  return std::memchr(text, 0, N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  pcside::MachineSettings settings;
  std::string err = pcside::parseMachineIni(text, "/base/machine", "m.ini", settings);
  if (!err.empty()) {
    FUZZ_CHECK(err.rfind("m.ini:", 0) == 0);
    return 0;
  }
  std::set<char> letters;
  for (const pcside::DriveSetting& d : settings.drives) {
    FUZZ_CHECK(d.letter >= 'A' && d.letter <= 'P');
    FUZZ_CHECK(letters.insert(d.letter).second);
    FUZZ_CHECK(!d.path.empty() && d.path[0] == '/');
    FUZZ_CHECK(d.path.size() < pcside::kHostPathSize);
  }
  FUZZ_CHECK(settings.escTimeoutMs >= 0 && settings.escTimeoutMs <= 2000);
  static std::unique_ptr<pcside::MachineState> state(new pcside::MachineState{});
  pcside::MachineState& m = *state;
  std::memset(&m, 0, sizeof m);
  pcside::setPowerOnDefaults(m);
  pcside::applySettings(settings, m);
  for (const pcside::DriveSlot& slot : m.drives) FUZZ_CHECK(terminated(slot.label) && terminated(slot.hostPath));
  for (const pcside::AmigaVolume& v : m.amiga) FUZZ_CHECK(terminated(v.name) && terminated(v.hostPath));
  FUZZ_CHECK(terminated(m.envPath) && terminated(m.comspec) && terminated(m.printerTarget));
  FUZZ_CHECK(m.currentDrive < pcside::kDriveCount);
  return 0;
}

// VARNOKSW.CFG on any bytes, read from a DOS drive as the shell reads it:
// every value is one line of at most 255 characters without its line end,
// upper-cased (the lines-per-page text as written), and the lines per page
// is the number that text holds.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "shell/configuration.h"
#include "shell/state.h"

namespace fs = std::filesystem;

namespace {

void prepare(const std::string& folder) { fs::create_directories(folder + "/c"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzzsupport::machineFolder("[drive C]\npath = c\nkind = fixed\n", prepare);
  {
    std::ofstream out(folder + "/c/VARNOKSW.CFG", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    varnok::ReadConfiguration();
  } catch (const pcside::Halt&) {
    FUZZ_CHECK(false);  // the file is there: nothing may end the program
  }
  for (std::string* value : varnok::ConfigurationInFileOrder()) {
    FUZZ_CHECK(value->size() <= 255);
    FUZZ_CHECK(value->find('\r') == std::string::npos && value->find('\n') == std::string::npos);
    FUZZ_CHECK(value->find('\x1a') == std::string::npos);
    if (value == &varnok::Configuration.LinesPerPageText) continue;
    for (char c : *value) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
  }
  FUZZ_CHECK(varnok::LinesPerPage == varnok::LinesPerPageFromText(varnok::Configuration.LinesPerPageText));
  return 0;
}

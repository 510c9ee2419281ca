/*
 * Boots one machine on a new temporary folder at the first call; later calls get that same folder
 * back and their arguments go unused.
 */
#include "fuzz/fuzz_machine.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "fuzz/fuzz_check.h"
#include "pcside/boot.h"
#include "pcside/machine.h"

namespace fuzzsupport {
namespace {

std::string g_folder;

void removeMachine() {
  pcside::detachMachine();
  std::error_code ec;
  std::filesystem::remove_all(g_folder, ec);
}

}  // namespace

const std::string& machineFolder(const std::string& ini, void (*prepare)(const std::string& folder)) {
  if (!g_folder.empty()) return g_folder;
  char pattern[] = "/tmp/pcside-fuzz-XXXXXX";
  FUZZ_CHECK(mkdtemp(pattern) != nullptr);
  g_folder = pattern;
  std::atexit(removeMachine);
  prepare(g_folder);
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the boot.
  std::ofstream(g_folder + "/machine.ini") << ini;
  FUZZ_CHECK(pcside::bootMachine(g_folder, g_folder + "/machine.bin").empty());
  pcside::machine().headless = 1;
  return g_folder;
}

}  // namespace fuzzsupport

/*
 * Builds shell command lines in nested layers, where each layer that hands a command to another sh
 * quotes it once more. The build folder is covered by an empty tmpfs inside a private mount
 * namespace, so the cover goes away with the command.
 */
#include "install/installed_tree.h"

#include "support/test_machine.h"

namespace installtest {

int shell(const std::string& command, std::string* output) {
  // A session of its own: nothing started here can reach the caller's terminal.
  return testsupport::runCommand("setsid -w /bin/sh -c " + shellQuoted(command) + " 2>&1", output);
}

std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  // A quote inside the word closes it, adds an escaped quote and opens it again: a'b becomes
  // 'a'\''b'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

bool canHideBuild() {
  return shell("unshare -m sh -c " + shellQuoted("mount -t tmpfs none " + shellQuoted(PCSIDE_BUILD_DIR))) == 0;
}

int shellWithoutBuild(const std::string& command, std::string* output) {
  std::string clean = "env -u PCSIDE_BIN_DIR -u PCSIDE_PROGRAMS -u PCSIDE_MACHINE PATH=/usr/bin:/bin sh -c " +
                      shellQuoted(command);
  if (!canHideBuild()) return shell(clean, output);
  std::string hide = "mount -t tmpfs none " + shellQuoted(PCSIDE_BUILD_DIR) + " && exec " + clean;
  return shell("unshare -m sh -c " + shellQuoted(hide), output);
}

}  // namespace installtest

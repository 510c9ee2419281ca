/*
 * Opens the printer's file or command at the first write, keeps it open for the whole job and
 * closes it in endJob, after which the next write opens it anew.
 */
#include "pcside/printer.h"

#include <csignal>
#include <cstdio>

#include "pcside/machine.h"

namespace pcside::printer {
namespace {
FILE* g_sink = nullptr;
bool g_pipe = false;

FILE* openSink() {
  if (g_sink) return g_sink;
  const MachineState& m = machine();
  if (m.printerTarget[0] == 0) return nullptr;
  if (m.printerIsCommand) {
    // Without this, writing to a command that has ended would kill the program; now the write
    // fails and returns false.
    std::signal(SIGPIPE, SIG_IGN);
    // The command comes from the machine's own settings, never from a program.
    g_sink = popen(m.printerTarget, "w");
    g_pipe = g_sink != nullptr;
  } else {
    g_sink = std::fopen(m.printerTarget, "ab");
    g_pipe = false;
  }
  return g_sink;
}
}  // namespace

bool write(const void* bytes, size_t count) {
  FILE* f = openSink();
  if (!f) return false;
  if (std::fwrite(bytes, 1, count, f) != count) return false;
  return std::fflush(f) == 0;
}

void endJob() {
  if (!g_sink) return;
  // A stream from popen must be closed by pclose, which also waits for the command to end.
  if (g_pipe)
    pclose(g_sink);
  else
    std::fclose(g_sink);
  g_sink = nullptr;
}

}  // namespace pcside::printer

// LPT1: a raw byte sink, either a host file (appended to) or a host command
// fed through a pipe, as the machine's printer setting says.
#pragma once

#include <cstddef>

namespace pcside::printer {

// Sends bytes to the printer. Returns false when the sink cannot take them
// (no printer configured, the file cannot be written, the command failed).
bool write(const void* bytes, size_t count);

// Ends the current print job: closes the pipe of a command printer so the
// command sees the end of its input. A file printer only flushes.
void endJob();

}  // namespace pcside::printer

// LPT1 of this program. What it sends is cut into print jobs (see
// job_cutter.h) and each finished job goes whole to the machine's printer:
// a file, a host command or a folder of PDFs (machine.ini [printer]).
#pragma once

#include <cstddef>

namespace pcside::printer {

// Sends bytes to the printer. Returns false when it cannot take them (no
// printer set up, the job cannot be kept in the machine folder).
bool write(const void* bytes, size_t count);

// Ends the running print job and hands it on: the program ended, closed the
// printer, or knows its print is done.
void endJob();

}  // namespace pcside::printer

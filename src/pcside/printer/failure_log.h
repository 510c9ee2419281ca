// Jobs that could not be printed: their bytes are kept in the machine
// folder's unprinted/, and a line in its printer.log says why. The
// launcher shows the lines added while its program ran on its stderr.
#pragma once

#include <cstdio>
#include <string>

namespace pcside::printer {

// Moves the job file into unprinted/ and logs the reason; returns the line logged.
std::string keepUnprintedJob(const std::string& jobPath, const std::string& machineFolder,
                             const std::string& reason);

// The log's size now, to report what comes after it.
long failureLogMark(const std::string& machineFolder);
// Writes the log's lines added since the mark on out, each once.
void reportFailuresSince(const std::string& machineFolder, long mark, FILE* out);

}  // namespace pcside::printer

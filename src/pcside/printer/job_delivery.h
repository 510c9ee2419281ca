// Hands a finished print job to the machine's printer sink.
#pragma once

#include <string>

#include "pcside/machine.h"
#include "pcside/printer/paper.h"

namespace pcside::printer {

struct PrinterTarget {
  PrinterSink sink = PrinterSink::None;
  std::string target;  // file, command line or folder
  bool commandGetsPdf = false;
  PaperFormat format;
  std::string machineFolder;
};

PrinterTarget printerTargetOf(const MachineState& state);

// Once printed, the job file is removed; when the sink fails it is kept in
// the machine folder and the reason logged. Returns "" or the line logged.
std::string deliverJob(const std::string& jobPath, const PrinterTarget& target);

}  // namespace pcside::printer

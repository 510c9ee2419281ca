// A job's PDF made by the launcher's `pcside print`, so that the programs
// need not load the page renderer (cairo, its fonts) at every start.
#pragma once

#include <string>

#include "pcside/printer/paper.h"

namespace pcside::printer {

// Writes the PDF of the printer stream in streamPath; "" or what went wrong.
std::string writePdfByLauncher(const std::string& streamPath, const PaperFormat& format, const std::string& pdfPath);

}  // namespace pcside::printer

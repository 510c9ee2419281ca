// A job's PDF made by the page renderer, a program of its own, so that the
// programs need not load cairo and its fonts at every start.
#pragma once

#include <string>

#include "pcside/printer/paper.h"

namespace pcside::printer {

// Writes the PDF of the printer stream in streamPath; "" or what went wrong.
std::string writePdfByRenderer(const std::string& streamPath, const PaperFormat& format, const std::string& pdfPath);

}  // namespace pcside::printer

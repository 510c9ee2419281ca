// Printed pages as files a person can look at or send on: a PDF of all of
// them, or a PNG picture of one.
#pragma once

#include <string>
#include <vector>

#include "pcside/printer/paper.h"

namespace pcside::printer {

constexpr double kPreviewDotsPerInch = 100;

// Each returns "" or what went wrong (the font missing, the file unwritable).
std::string writePdf(const std::vector<Page>& pages, const std::string& path);
std::string writePng(const Page& page, const std::string& path, double dotsPerInch = kPreviewDotsPerInch);

}  // namespace pcside::printer

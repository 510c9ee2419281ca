// Printed pages as files a person can look at or send on: a PDF of all of
// them, or a PNG picture of one.
#pragma once

#include <string>
#include <string_view>

#include "pcside/printer/paper.h"

namespace pcside::printer {

constexpr double kPreviewDotsPerInch = 100;

// Each returns "" or what went wrong (the font missing, the file unwritable).

// Lays the stream out and writes its pages into a PDF one by one; pages
// gets how many there were.
std::string writePdf(std::string_view stream, const PaperFormat& format, const std::string& path,
                     size_t* pages = nullptr);
std::string writePng(const Page& page, const std::string& path, double dotsPerInch = kPreviewDotsPerInch);

}  // namespace pcside::printer

// The places a finished job can go. Each returns "" or why the job did not
// get there.
#pragma once

#include <string>

#include "pcside/printer/paper.h"

namespace pcside::printer {

// Appends the job's bytes to the file.
std::string appendJobToFile(const std::string& jobPath, const std::string& file);

// Lays the job out on paper and writes its PDF.
std::string writeJobPdf(const std::string& jobPath, const PaperFormat& format, const std::string& pdfPath);

// Writes the job's PDF into the folder under a name no other job has
// (LPT1-date-time-01.pdf, -02 ... for jobs of the same second, so that
// the names sort as the jobs came); sets the path written.
std::string writeJobPdfInto(const std::string& jobPath, const PaperFormat& format, const std::string& folder,
                            std::string& pdfPath);

}  // namespace pcside::printer

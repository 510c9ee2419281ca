// Printer tests: LPT1 streams made by the shell's Print, PDFs read back with
// poppler's tools, and a host command that records the jobs it is fed.
#pragma once

#include <string>
#include <vector>

#include "support/host_files.h"

namespace printertest {

// What LPT1 gets when the shell prints DOC.TXT (the content) at the
// configured lines per page with the keys after P (bold, single sheet,
// page numbers, header).
std::string PrintStream(const std::string& content, const std::string& linesPerPage, const std::string& keys);

// Lines "LINE 1" .. "LINE n", CR LF ended.
std::string NumberedFile(int lines);

// The pages of a PDF as pdftotext -layout reads them at the printer's
// 10 characters an inch: each page's lines without trailing blanks and
// without the 3 columns of the left margin, blank lines left out.
std::vector<std::vector<std::string>> PdfText(const std::string& pdf);

// A word of a PDF and where it stands: line and column on its page, 0-based.
struct PdfWord {
  int line = 0;
  int column = 0;
  std::string text;
};
std::vector<std::vector<PdfWord>> PdfWords(const std::string& pdf);

// The runs of text of each page in the order pdftohtml gives them, with
// whether it says they are set in bold.
struct PdfRun {
  std::string text;
  bool bold = false;
};
std::vector<std::vector<PdfRun>> PdfRuns(const std::string& pdf);

// A host command that keeps every job it is fed, and its arguments, in a
// folder of its own.
class JobRecorder {
 public:
  JobRecorder();
  ~JobRecorder();
  JobRecorder(const JobRecorder&) = delete;
  JobRecorder& operator=(const JobRecorder&) = delete;

  // The command line for machine.ini; extra words follow the folder.
  std::string commandLine(const std::string& extraWords = "") const;
  std::vector<std::string> jobs() const;
  // The words each run got after the folder, one vector per job.
  std::vector<std::vector<std::string>> arguments() const;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

// The files of a folder, sorted by name ("" for none).
std::vector<std::string> FilesIn(const std::string& folder);

}  // namespace printertest

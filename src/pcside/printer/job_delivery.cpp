/*
 * Brings a finished job's file to the configured sink and settles what becomes of it. Each sink
 * answers with a string, empty for success, and deliverJob acts on it: it removes the job file or
 * passes it to keepUnprintedJob with the reason.
 */
#include "pcside/printer/job_delivery.h"

#include <unistd.h>

#include "pcside/printer/failure_log.h"
#include "pcside/printer/job_sinks.h"
#include "pcside/printer/printer_command.h"
#include "pcside/printer/printer_settings.h"

namespace pcside::printer {
namespace {

std::string feedCommand(const std::string& jobPath, const PrinterTarget& t) {
  const std::vector<std::string> words = commandWords(t.target);
  if (!t.commandGetsPdf) return runPrintCommand(words, jobPath, t.machineFolder);
  const std::string pdf = jobPath + ".pdf";
  std::string err = writeJobPdf(jobPath, t.format, pdf);
  if (err.empty()) err = runPrintCommand(words, pdf, t.machineFolder);
  // The PDF is only an intermediate and goes whether or not the command succeeded; the job file
  // itself is left for deliverJob.
  unlink(pdf.c_str());
  return err;
}

std::string print(const std::string& jobPath, const PrinterTarget& t) {
  std::string pdfPath;
  switch (t.sink) {
    case PrinterSink::File: return appendJobToFile(jobPath, t.target);
    case PrinterSink::Command: return feedCommand(jobPath, t);
    case PrinterSink::PdfFolder: return writeJobPdfInto(jobPath, t.format, t.target, pdfPath);
    case PrinterSink::None: break;
  }
  // PrinterSink::None ends up here, so its job is kept with this reason instead of being dropped.
  return "no printer is set up in machine.ini";
}

}  // namespace

PrinterTarget printerTargetOf(const MachineState& m) {
  PrinterTarget t;
  t.sink = m.printerSink;
  t.target = m.printerTarget;
  t.commandGetsPdf = m.printerCommandGetsPdf != 0;
  // 0 would make pages without lines, so it selects the default length.
  t.format.lines = m.printerPageLines ? m.printerPageLines : kDefaultPageLines;
  t.machineFolder = m.machineFolder;
  return t;
}

std::string deliverJob(const std::string& jobPath, const PrinterTarget& t) {
  const std::string err = print(jobPath, t);
  if (err.empty()) {
    unlink(jobPath.c_str());
    return "";
  }
  return keepUnprintedJob(jobPath, t.machineFolder, err);
}

}  // namespace pcside::printer

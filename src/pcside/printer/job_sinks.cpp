/*
 * Carries a job to its destination, either by appending its raw bytes to a file or by having the
 * renderer make a PDF. Every step that fails ends in a text naming the path or folder concerned,
 * and an empty string means the job arrived.
 */
#include "pcside/printer/job_sinks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "pcside/printer/pdf_by_renderer.h"
#include "pcside/printer/time_text.h"

namespace pcside::printer {
namespace {

constexpr int kMaxNameTries = 1000;

// Reads errno, so it has to run before any other call that may change it.
std::string failure(const std::string& path) { return path + ": " + std::strerror(errno); }

}  // namespace

std::string appendJobToFile(const std::string& jobPath, const std::string& file) {
  const int in = open(jobPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failure(jobPath);
  const int out = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (out < 0) {
    // The text is built before close, which could overwrite errno.
    std::string err = failure(file);
    close(in);
    return err;
  }
  std::string err;
  char buf[65536];
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = failure(jobPath);
    if (n <= 0) break;
    // write may take less than asked: if 40000 of 65536 bytes go out, the next round sends the
    // remaining 25536.
    for (ssize_t done = 0; done < n && err.empty();) {
      ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) err = failure(file);
      else done += w;
    }
    if (!err.empty()) break;
  }
  close(in);
  // close can report a write error that came late; an earlier error keeps precedence.
  if (close(out) != 0 && err.empty()) err = failure(file);
  return err;
}

std::string writeJobPdf(const std::string& jobPath, const PaperFormat& format, const std::string& pdfPath) {
  return writePdfByRenderer(jobPath, format, pdfPath);
}

std::string writeJobPdfInto(const std::string& jobPath, const PaperFormat& format, const std::string& folder,
                            std::string& pdfPath) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return folder + ": " + ec.message();
  const std::string stem = folder + "/LPT1-" + localTimeText("%Y%m%d-%H%M%S");
  // The name is taken by creating the file, so two jobs never share one.
  for (int n = 1; n <= kMaxNameTries; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "-%02d", n);
    pdfPath = stem + number + ".pdf";
    const int fd = open(pdfPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a taken name leads to the next number; another error, such as a folder without write
    // permission, is returned at once.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return failure(pdfPath);
    close(fd);
    std::string err = writeJobPdf(jobPath, format, pdfPath);
    // The file created above merely reserved the name, so a failed rendering must not leave it
    // behind.
    if (!err.empty()) unlink(pdfPath.c_str());
    return err;
  }
  return folder + ": no free name for another PDF";
}

}  // namespace pcside::printer

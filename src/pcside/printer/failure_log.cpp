/*
 * Moves a job that could not be printed into unprinted/ and appends one line about it to
 * printer.log. For reporting, a caller takes the log's size as a mark and later has the lines past
 * that offset printed, which works as long as the log only grows in between.
 */
#include "pcside/printer/failure_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "pcside/printer/time_text.h"

namespace pcside::printer {
namespace {

std::string logPath(const std::string& folder) { return folder + "/printer.log"; }

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// -1 tells a file that cannot be examined from an empty one, which gives 0.
long long sizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

}  // namespace

std::string keepUnprintedJob(const std::string& jobPath, const std::string& folder, const std::string& reason) {
  const std::string kept = folder + "/unprinted";
  mkdir(kept.c_str(), 0755);
  std::string where = kept + "/" + baseName(jobPath);
  if (rename(jobPath.c_str(), where.c_str()) != 0) where = jobPath;  // it stays in the spool then
  // The size is read at the place the job ended up, since after a move the old path is gone.
  const std::string line = localTimeText("%Y-%m-%d %H:%M:%S") + " LPT1 job of " + std::to_string(sizeOf(where)) +
                           " bytes not printed: " + reason + "; its bytes are kept in " + where;
  std::ofstream(logPath(folder), std::ios::app) << line << "\n";
  return line;
}

long failureLogMark(const std::string& folder) {
  const long long size = sizeOf(logPath(folder));
  // With no log yet the mark is 0, so even the first line ever logged gets reported.
  return size < 0 ? 0 : static_cast<long>(size);
}

void reportFailuresSince(const std::string& folder, long mark, FILE* out) {
  std::ifstream log(logPath(folder));
  if (!log) return;
  log.seekg(mark);
  std::string line;
  while (std::getline(log, line))
    if (!line.empty()) std::fprintf(out, "pcside: printer: %s\n", line.c_str());
}

}  // namespace pcside::printer

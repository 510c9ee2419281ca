/*
 * Delivers spooled print jobs whose process, known from the file name, no longer exists.
 */
#include "pcside/printer/abandoned_jobs.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <tuple>
#include <vector>

namespace pcside::printer {
namespace {

struct SpooledJob {
  long pid;
  long sequence;
  std::string path;
};

// "lpt1-PID-N.prn", as the spool names a job.
bool parseName(const std::string& name, long& pid, long& sequence) {
  int used = 0;
  // %n does not count towards the result of 2; comparing it with the name's length refuses
  // anything after .prn.
  return std::sscanf(name.c_str(), "lpt1-%ld-%ld.prn%n", &pid, &sequence, &used) == 2 &&
         used == static_cast<int>(name.size()) && pid > 0;
}

// Signal 0 only tests for the process; EPERM would mean that it exists but may not be signalled.
bool processGone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

void handOnAbandonedJobs(const PrinterTarget& target) {
  std::vector<SpooledJob> jobs;
  std::error_code ec;
  // With ec a missing spool folder gives no entries instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(target.machineFolder + "/spool", ec)) {
    SpooledJob job{0, 0, entry.path().string()};
    if (parseName(entry.path().filename().string(), job.pid, job.sequence) && processGone(job.pid))
      jobs.push_back(job);
  }
  // Numeric order puts a process's job 10 after its job 9, which sorting by name would not.
  std::sort(jobs.begin(), jobs.end(), [](const SpooledJob& a, const SpooledJob& b) {
    return std::tie(a.pid, a.sequence) < std::tie(b.pid, b.sequence);
  });
  for (const SpooledJob& job : jobs) deliverJob(job.path, target);
}

}  // namespace pcside::printer

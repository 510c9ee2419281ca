#include "pcside/printer/lpt1.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "pcside/machine.h"
#include "pcside/printer/job_delivery.h"
#include "pcside/printer/job_spool.h"

namespace pcside::printer {
namespace {

// The printer of this process. A watcher thread ends a job that has been
// idle long enough even when the program sends nothing more.
struct Lpt1 {
  std::mutex lock;
  std::condition_variable wake;
  std::unique_ptr<SpoolFile> spool;
  std::unique_ptr<JobCutter> cutter;
  bool watching = false;
};

Lpt1& lpt1() {
  static Lpt1* state = new Lpt1;  // never destroyed: the watcher may outlive main
  return *state;
}

// A new cutter for the machine as it is now set up (only between jobs).
void setUp(Lpt1& s) {
  const PrinterTarget target = printerTargetOf(machine());
  s.cutter.reset();
  s.spool = std::make_unique<SpoolFile>(target.machineFolder.empty() ? std::string("/tmp") : target.machineFolder,
                                        [target](const std::string& job) { deliverJob(job, target); });
  s.cutter = std::make_unique<JobCutter>(*s.spool, std::chrono::milliseconds(machine().printerIdleMs),
                                         [] { return std::chrono::steady_clock::now(); });
}

void watch(Lpt1& s) {
  std::unique_lock<std::mutex> held(s.lock);
  while (s.cutter && s.cutter->running() && s.cutter->cutsWhenIdle()) {
    if (s.wake.wait_until(held, s.cutter->idleDeadline()) == std::cv_status::timeout) s.cutter->endIfIdle();
  }
  s.watching = false;
}

}  // namespace

bool write(const void* bytes, size_t count) {
  if (!machineAttached() || machine().printerSink == PrinterSink::None) return false;
  Lpt1& s = lpt1();
  std::lock_guard<std::mutex> held(s.lock);
  if (s.cutter) s.cutter->endIfIdle();
  if (!s.cutter || !s.cutter->running()) setUp(s);
  const bool taken = s.cutter->write(std::string_view(static_cast<const char*>(bytes), count));
  if (s.cutter->running() && s.cutter->cutsWhenIdle() && !s.watching) {
    s.watching = true;
    std::thread(watch, std::ref(s)).detach();
  }
  return taken;
}

void endJob() {
  Lpt1& s = lpt1();
  std::lock_guard<std::mutex> held(s.lock);
  if (s.cutter) s.cutter->end();
  s.wake.notify_all();
}

}  // namespace pcside::printer

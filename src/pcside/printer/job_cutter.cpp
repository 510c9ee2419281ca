/*
 * Keeps at most one job open in the store; a write opens one when none is running.
 */
#include "pcside/printer/job_cutter.h"

#include <utility>

namespace pcside::printer {

JobCutter::JobCutter(JobStore& store, std::chrono::milliseconds idle, Clock clock)
    : store_(store), idle_(idle), clock_(std::move(clock)) {}

bool JobCutter::write(std::string_view bytes) {
  // With an idle time of 500 ms, bytes coming 600 ms after the last ones start a new job.
  endIfIdle();
  if (!running_) {
    if (!store_.start()) return false;
    running_ = true;
  }
  last_ = clock_();
  return store_.append(bytes);
}

void JobCutter::endIfIdle() {
  if (running_ && cutsWhenIdle() && clock_() >= idleDeadline()) end();
}

void JobCutter::end() {
  if (!running_) return;
  running_ = false;
  store_.finish();
}

}  // namespace pcside::printer

// Cuts the LPT1 byte stream into print jobs. A job starts with its first
// byte and ends when its program says so (the program ends, or closes the
// printer), or when nothing has come for the idle time.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace pcside::printer {

// Keeps the bytes of the job that is running and takes it when it ends.
class JobStore {
 public:
  virtual ~JobStore() = default;
  virtual bool start() = 0;
  virtual bool append(std::string_view bytes) = 0;
  virtual void finish() = 0;
};

class JobCutter {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // idle zero: only end() ends a job.
  JobCutter(JobStore& store, std::chrono::milliseconds idle, Clock clock);

  // Adds bytes to the running job, first ending it if it has been idle and
  // starting a new one if none runs. False when the store refused them.
  bool write(std::string_view bytes);
  // Ends the running job if the idle time has passed since its last byte.
  void endIfIdle();
  void end();

  bool running() const { return running_; }
  // When the running job will have been idle long enough (only when idle is not zero).
  std::chrono::steady_clock::time_point idleDeadline() const { return last_ + idle_; }
  bool cutsWhenIdle() const { return idle_.count() > 0; }

 private:
  JobStore& store_;
  std::chrono::milliseconds idle_;
  Clock clock_;
  bool running_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace pcside::printer

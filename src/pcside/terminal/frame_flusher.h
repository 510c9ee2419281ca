// Sends a frame the throttle held back once its time has come, even when the
// program does not write or read again (a long copy after a status text).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace pcside::terminal {

class FrameFlusher {
 public:
  using Clock = std::chrono::steady_clock;

  // flush runs on the flusher's thread, which blocks every signal. The
  // thread begins with the first schedule: a program that never holds a
  // frame back (a command interpreter that only starts another) starts none.
  void start(std::function<void()> flush);
  // Starts the thread now, idle until a start and a schedule (a program that
  // has time to spare before it opens the terminal).
  void startThreadAhead();
  ~FrameFlusher() { stop(); }
  // Must not be called while flush's own locks are held.
  void stop();
  // Runs flush at `due` unless an earlier one is scheduled.
  void schedule(Clock::time_point due);
  // Drops the flush scheduled, if any; the thread stays for the next one.
  void cancel();

 private:
  void run();
  void startThread();

  std::function<void()> flush_;
  bool started_ = false;
  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::optional<Clock::time_point> due_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace pcside::terminal

/*
 * Runs a callback once at a due time on a background thread, which sleeps on a condition variable
 * between flushes. The mutex guards the due time and the stop flag, and each change that needs the
 * thread's attention is followed by a wake-up.
 */
#include "pcside/terminal/frame_flusher.h"

#include <signal.h>

namespace pcside::terminal {

void FrameFlusher::start(std::function<void()> flush) {
  if (started_) return;
  flush_ = std::move(flush);
  stopping_ = false;
  due_.reset();
  started_ = true;
}

void FrameFlusher::startThread() {
  // Signals stay with the main thread, whose handlers restore the terminal.
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  thread_ = std::thread([this] { run(); });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void FrameFlusher::startThreadAhead() {
  if (!thread_.joinable()) startThread();
}

void FrameFlusher::stop() {
  started_ = false;
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wakeUp_.notify_one();
  thread_.join();
}

void FrameFlusher::schedule(Clock::time_point due) {
  if (!started_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The earlier time wins: with a flush due at 30 ms, a request for 40 changes nothing and one
    // for 20 replaces it.
    if (due_ && *due_ <= due) return;
    due_ = due;
  }
  if (!thread_.joinable()) startThread();
  wakeUp_.notify_one();
}

void FrameFlusher::cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  due_.reset();
}

void FrameFlusher::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!due_) {
      wakeUp_.wait(lock);
      continue;
    }
    // A wake-up before the due time means something may have changed, so the loop looks at
    // everything again.
    if (wakeUp_.wait_until(lock, *due_) == std::cv_status::no_timeout) continue;
    if (stopping_) break;
    due_.reset();
    // Unlocked for the callback, so it can call schedule or cancel without deadlock.
    lock.unlock();
    flush_();
    lock.lock();
  }
}

}  // namespace pcside::terminal

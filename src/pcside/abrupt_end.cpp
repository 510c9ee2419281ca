/*
 * Keeps a list of clean-ups, each registered once, and runs them in reverse order before the
 * process ends without returning to main.
 */
#include "pcside/abrupt_end.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace pcside {
namespace {

std::vector<void (*)()>& cleanups() {
  static std::vector<void (*)()> list;
  return list;
}

void runCleanups() {
  std::vector<void (*)()> list;
  list.swap(cleanups());  // each runs once, even if one of them ends here
  for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
  std::fflush(nullptr);
}

}  // namespace

void atAbruptEnd(void (*cleanup)()) {
  for (void (*c)() : cleanups())
    if (c == cleanup) return;
  cleanups().push_back(cleanup);
}

void endNow(int code) {
  runCleanups();
  _exit(code);
}

void endBySignal(int sig) {
  runCleanups();
  signal(sig, SIG_DFL);
  // Inside a handler the signal is normally blocked, and raise would only leave it pending, so it
  // is unblocked first.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);
}

}  // namespace pcside

#include "pcside/removed_on_signal.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "pcside/machine.h"

namespace pcside {
namespace {

constexpr int kSlots = 8;
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Filled before the flag is set, so the handler only sees whole paths.
char g_paths[kSlots][kHostPathSize];
volatile sig_atomic_t g_used[kSlots];
struct sigaction g_previous[NSIG];
bool g_installed = false;

void onSignal(int sig) {
  for (int i = 0; i < kSlots; ++i)
    if (g_used[i]) unlink(g_paths[i]);
  // Then whatever was there before: the terminal's restore, or the end.
  const struct sigaction& before = g_previous[sig];
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN && !(before.sa_flags & SA_SIGINFO)) {
    before.sa_handler(sig);
    return;
  }
  signal(sig, SIG_DFL);
  sigset_t pending;
  sigemptyset(&pending);
  sigaddset(&pending, sig);
  sigprocmask(SIG_UNBLOCK, &pending, nullptr);
  raise(sig);
}

void install() {
  if (g_installed) return;
  g_installed = true;
  for (int sig : kSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // a signal someone chose to ignore stays ignored
    g_previous[sig] = old;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onSignal;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

void RemovedOnSignal::watch(const std::string& hostPath) {
  release();
  if (hostPath.empty() || hostPath.size() >= static_cast<size_t>(kHostPathSize)) return;
  for (int i = 0; i < kSlots; ++i) {
    if (g_used[i]) continue;
    std::memcpy(g_paths[i], hostPath.c_str(), hostPath.size() + 1);
    g_used[i] = 1;
    slot_ = i;
    install();
    return;
  }
}

void RemovedOnSignal::release() {
  if (slot_ >= 0) g_used[slot_] = 0;
  slot_ = -1;
}

}  // namespace pcside

/*
 * Passes ending signals on to a child through a handler that shares its globals with the object,
 * so only one ChildSignals can be in use at a time. started gives the handler its target.
 */
#include "pcside/child_signals.h"

#include <signal.h>

#include <cerrno>

namespace pcside {
namespace {

constexpr int kPassedOn[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile sig_atomic_t g_child = 0;  // below 0: a process group
volatile sig_atomic_t g_received = 0;
struct sigaction g_previous[NSIG];

void onEndingSignal(int sig, siginfo_t* info, void*) {
  int saved = errno;
  // From the terminal's keys (the kernel sends those): the child has it too.
  bool typed = (sig == SIGINT || sig == SIGQUIT) && info && info->si_code > 0;
  if (!typed) {
    g_received = sig;
    if (g_child != 0) kill(static_cast<pid_t>(g_child), sig);
  }
  // kill may change errno under the code the signal interrupted.
  errno = saved;
}

}  // namespace

ChildSignals::ChildSignals() {
  g_child = 0;
  g_received = 0;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  sa.sa_sigaction = onEndingSignal;
  for (int sig : kPassedOn) sigaction(sig, &sa, &g_previous[sig]);
}

ChildSignals::~ChildSignals() {
  for (int sig : kPassedOn) sigaction(sig, &g_previous[sig], nullptr);
  g_child = 0;
}

void ChildSignals::started(pid_t child) {
  // g_child is set before g_received is read, so a signal landing between the two still reaches
  // the child through the handler.
  g_child = child;
  if (g_received) kill(child, g_received);
}

int ChildSignals::received() const { return g_received; }

}  // namespace pcside

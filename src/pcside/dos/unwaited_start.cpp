#include "pcside/dos/unwaited_start.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

// Valgrind runs no process that shares our memory without a vfork's wait
// (it ends the run instead): under it, we wait as vfork does.
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define PCSIDE_UNDER_VALGRIND() (RUNNING_ON_VALGRIND != 0)
#else
#define PCSIDE_UNDER_VALGRIND() false
#endif

namespace pcside::dos {

namespace {

// The child runs in our memory while we go on, with our thread's errno:
// its calls are made raw, so that a failing one writes nothing of ours.
#if defined(__x86_64__)
constexpr bool kCanStartUnwaited = true;
long rawCall(long number, long a, long b, long c) {
  long result;
  asm volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c) : "rcx", "r11", "memory");
  return result;
}
#elif defined(__aarch64__)
constexpr bool kCanStartUnwaited = true;
long rawCall(long number, long a, long b, long c) {
  register long x8 asm("x8") = number;
  register long x0 asm("x0") = a;
  register long x1 asm("x1") = b;
  register long x2 asm("x2") = c;
  asm volatile("svc 0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2) : "memory");
  return x0;
}
#else
constexpr bool kCanStartUnwaited = false;
long rawCall(long, long, long, long) { return -ENOSYS; }
#endif

int becomeProgram(void* argument) {
  const auto* work = static_cast<const UnwaitedStart::ChildWork*>(argument);
  long failed = rawCall(SYS_execve, reinterpret_cast<long>(work->program), reinterpret_cast<long>(work->argv),
                        reinterpret_cast<long>(work->envp));
  int code = static_cast<int>(-failed);
  rawCall(SYS_write, work->report, reinterpret_cast<long>(&code), sizeof code);
  rawCall(SYS_exit_group, 127, 0, 0);
  return 127;
}

// Ample for one call into the kernel; left unfilled, so that only the
// page the child uses is touched.
constexpr size_t kStackBytes = 16 * 1024;

}  // namespace

int UnwaitedStart::begin(const std::string& program, const std::vector<std::string>& arguments,
                         std::vector<std::string> environment) {
  if (!kCanStartUnwaited) return ENOSYS;
  strings_.reserve(1 + arguments.size());
  strings_.push_back(program);
  for (const std::string& a : arguments) strings_.push_back(a);
  environment_ = std::move(environment);
  for (size_t i = 1; i < strings_.size(); ++i) argv_.push_back(strings_[i].data());
  argv_.push_back(nullptr);
  for (std::string& e : environment_) envp_.push_back(e.data());
  envp_.push_back(nullptr);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  work_ = std::make_unique<ChildWork>(ChildWork{strings_[0].c_str(), argv_.data(), envp_.data(), ends[1]});
  stack_.reset(new char[kStackBytes]);
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  const int flags = CLONE_VM | SIGCHLD | (PCSIDE_UNDER_VALGRIND() ? CLONE_VFORK : 0);
  pid_t child = clone(becomeProgram, stack_.get() + kStackBytes, flags, work_.get());
  int err = child < 0 ? errno : 0;
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  close(ends[1]);
  if (err != 0) {
    close(ends[0]);
    return err;
  }
  // A new child waits on our processor until we block, which we would not
  // do for most of a millisecond: we give way once, it runs, and its exec
  // moves it on to an idle one (the kernel balances there), where it goes on
  // beside us.
  sched_yield();
  report_ = ends[0];
  pid_ = child;
  return 0;
}

int UnwaitedStart::execOutcome() {
  if (outcome_ >= 0 || report_ < 0) return outcome_ < 0 ? 0 : outcome_;
  int code = 0;
  ssize_t n;
  while ((n = read(report_, &code, sizeof code)) < 0 && errno == EINTR) {
  }
  outcome_ = n == static_cast<ssize_t>(sizeof code) ? (code > 0 ? code : ENOEXEC) : 0;
  close(report_);
  report_ = -1;
  return outcome_;
}

UnwaitedStart::~UnwaitedStart() {
  // Until the exec has ended one way or the other, the child may still
  // read what is kept here.
  if (pid_ != 0) execOutcome();
}

}  // namespace pcside::dos

// A binary of ours started without waiting for its exec. vfork holds the
// parent until the child has become the program, which here costs the
// launcher a sizeable part of its way to the go-ahead; this start returns
// at once instead, while the child execs beside us in our memory. What the
// child reads until then (its arguments, environment and stack) is kept
// here, so the object outlives the exec: its destructor waits for that.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace pcside::dos {

class UnwaitedStart {
 public:
  UnwaitedStart() = default;
  ~UnwaitedStart();
  UnwaitedStart(const UnwaitedStart&) = delete;
  UnwaitedStart& operator=(const UnwaitedStart&) = delete;

  // Starts `program` with `arguments` and `environment` in our folder, every
  // signal blocked; 0, or an errno value when no child could be made. The
  // program resets what else it needs itself (start_ahead.h).
  int begin(const std::string& program, const std::vector<std::string>& arguments,
            std::vector<std::string> environment);
  pid_t pid() const { return pid_; }
  // Waits for the exec to end: 0 once the child is the program, or the
  // errno of an exec that failed (the child then ends with 127).
  int execOutcome();

  // What the child is handed.
  struct ChildWork {
    const char* program;
    char* const* argv;
    char* const* envp;
    int report;  // the pipe's writing end, closed by a successful exec
  };

 private:
  std::vector<std::string> strings_;  // the program, then its arguments
  std::vector<std::string> environment_;
  std::vector<char*> argv_, envp_;
  std::unique_ptr<char[]> stack_;
  std::unique_ptr<ChildWork> work_;
  int report_ = -1;  // our end of the pipe the exec closes
  int outcome_ = -1;
  pid_t pid_ = 0;
};

}  // namespace pcside::dos

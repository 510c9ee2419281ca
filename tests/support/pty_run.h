// A program run on a pseudo-terminal of its own (a new session whose
// controlling terminal it is): what it writes, keys typed at it, resizes,
// signals, the terminal's modes as stty reports them, and what is left of
// the session once it has ended.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class PtyRun {
 public:
  PtyRun() = default;
  ~PtyRun();  // kills whatever of the session is left
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Starts argv (a path and its arguments) with env set on top of ours, on
  // a terminal of columns x rows. The program is exec'd only after
  // modesBefore has been taken.
  bool start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, int columns = 80,
             int rows = 25);

  pid_t pid() const { return pid_; }
  // `stty -a` of the terminal just before the program started.
  const std::string& modesBefore() const { return modesBefore_; }
  // `stty -a` of the terminal now.
  std::string modes() const;

  // Reads until what the program wrote since the last match holds text.
  bool waitFor(const std::string& text, int seconds = 10);
  const std::string& output() const { return output_; }
  // What came after the last match.
  std::string rest() const { return output_.substr(mark_); }
  void send(const std::string& bytes);
  void resize(int columns, int rows);
  // Closes our side of the terminal: for the programs it has hung up.
  void hangUp();

  // Waits for the program's end: its wait status, -1 on a time-out.
  int waitExit(int seconds = 10);
  // The pids still in the program's session (its children and theirs).
  std::vector<pid_t> sessionLeft() const;
  // The children of a process (from /proc).
  static std::vector<pid_t> childrenOf(pid_t parent);

 private:
  void pump(int ms);

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string slave_;
  std::string modesBefore_;
  std::string output_;
  size_t mark_ = 0;
};

}  // namespace testsupport

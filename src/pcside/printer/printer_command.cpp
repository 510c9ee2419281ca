/*
 * Splits a command line into words, runs them as a child process with a file as its stdin, and
 * turns the way it ended into a message. runPrintCommand rejects an empty list, then calls
 * runHostCommand, which spawns the child, reads its stdout and stderr through one pipe up to end
 * of file, and then reaps it. Reading has to come before waiting: a child that fills the pipe
 * blocks until someone reads, so it would not end.
 */
#include "pcside/printer/printer_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace pcside::printer {
namespace {

constexpr size_t kKeptOutput = 400;

// Everything the command writes, read until it closes its end; only the
// last part is kept for the report.
std::string drain(int fd) {
  std::string kept;
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    kept.append(buf, static_cast<size_t>(n));
    // Cutting waits until more than 800 bytes are held, so short reads do not shift the string
    // each time; a full read of 4096 bytes is cut at once to its last 400.
    if (kept.size() > 2 * kKeptOutput) kept.erase(0, kept.size() - kKeptOutput);
  }
  if (kept.size() > kKeptOutput) kept.erase(0, kept.size() - kKeptOutput);
  while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r' || kept.back() == ' ')) kept.pop_back();
  // Line breaks inside the text become blanks, so the report stays on one line.
  for (char& c : kept)
    if (c == '\n' || c == '\r') c = ' ';
  return kept;
}

std::string withOutput(std::string what, const std::string& output) {
  return output.empty() ? what : what + " (" + output + ")";
}

}  // namespace

std::vector<std::string> commandWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from word being empty, so that '' still counts as a word: lp -d '' gives three
  // words, the last one empty.
  bool inWord = false;
  char quote = 0;
  for (char c : line) {
    if (quote) {
      if (c == quote) quote = 0;
      else word += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // A quote left open runs to the end of the line, and what it gathered is still a word.
  if (inWord) words.push_back(word);
  return words;
}

// words must not be empty, as its first entry is used unchecked.
CommandRun runHostCommand(const std::vector<std::string>& words, const std::string& inputPath,
                          const std::string& workFolder) {
  CommandRun run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    run.notStarted = std::string("no pipe for the printer command: ") + std::strerror(errno);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added, so a relative inputPath is
  // opened from our folder, before the change to workFolder.
  posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  if (!workFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigfillset(&defaults);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);  // SIGPIPE is ignored here, not in the command
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end must go before drain, or the read would never see end of file.
  close(out[1]);
  if (err != 0) {
    close(out[0]);
    if (err == ENOENT) run.notStarted = "the printer command '" + words[0] + "' is not found";
    else run.notStarted = "the printer command '" + words[0] + "' cannot be started: " + std::strerror(err);
    return run;
  }
  run.output = drain(out[0]);
  close(out[0]);
  while (waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
  }
  return run;
}

std::string runPrintCommand(const std::vector<std::string>& words, const std::string& inputPath,
                            const std::string& workFolder) {
  if (words.empty()) return "the printer command is empty";
  const CommandRun run = runHostCommand(words, inputPath, workFolder);
  if (!run.notStarted.empty()) return run.notStarted;
  const int status = run.status;
  const std::string& output = run.output;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status))
    return withOutput("the printer command '" + words[0] + "' ended with status " + std::to_string(WEXITSTATUS(status)),
                      output);
  // Without WUNTRACED waitpid does not report stopped children, so one that did not exit was
  // killed by a signal.
  return withOutput("the printer command '" + words[0] + "' was ended by signal " + std::to_string(WTERMSIG(status)),
                    output);
}

}  // namespace pcside::printer

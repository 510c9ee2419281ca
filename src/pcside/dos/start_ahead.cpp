#include "pcside/dos/start_ahead.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "pcside/dos/attributes.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/dos_paths.h"
#include "pcside/dos/hostfs/listing_cache.h"
#include "pcside/dos/hostfs/short_name_memory.h"
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/unwaited_start.h"

extern char** environ;

namespace pcside::dos {
namespace {

// The variable naming the started process's end of the socket. The
// process sends one byte when it begins to wait; the launcher may send the
// look-ahead (its lead and a host folder, each ended by a NUL), then sends
// the go-ahead: the lead, the folder and the environment, each ended by a
// NUL, then the end of the stream.
constexpr const char* kVariable = "PCSIDE_START_AHEAD";
constexpr char kLead[] = "PCSIDE-GO-AHEAD";
constexpr char kLookLead[] = "PCSIDE-LOOK-AHEAD";

struct Ahead {
  pid_t pid = 0;
  int socket = -1;  // our end
  std::string program;
  std::vector<std::string> arguments;
  std::unique_ptr<UnwaitedStart> start;
} g_ahead;

bool sendAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Whether nothing more has come on the socket yet.
bool nothingCame(int fd) {
  pollfd come{fd, POLLIN, 0};
  return poll(&come, 1, 0) == 0;
}

// Whether the go-ahead has come, or begun to (a look-ahead before it has not).
bool goAheadCame(int fd) {
  char head[sizeof kLead];
  ssize_t n = recv(fd, head, sizeof head, MSG_PEEK | MSG_DONTWAIT);
  return n > 0 && std::memcmp(head, kLead, static_cast<size_t>(n)) == 0;
}

// A look-ahead at the front of what was read, once it is all there, is
// taken off it and followed while nothing else comes.
void takeLookAhead(int fd, std::string& bytes) {
  const size_t lead = sizeof kLookLead;
  if (bytes.size() < lead || bytes.compare(0, lead, std::string(kLookLead, lead)) != 0) return;
  size_t end = bytes.find('\0', lead);
  if (end == std::string::npos) return;
  std::string folder = bytes.substr(lead, end - lead);
  bytes.erase(0, end + 1);
  if (bytes.empty() && !folder.empty()) lookAheadAttributes(folder, [fd] { return nothingCame(fd); });
}

// Reads to the end of the stream, taking a look-ahead on the way.
bool readAll(int fd, std::string& bytes) {
  char buf[8192];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // The launcher closes its end once it has sent all: a word of ours it
    // did not read makes that a reset rather than the end of the stream.
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    if (n < 0) return false;
    bytes.append(buf, static_cast<size_t>(n));
    takeLookAhead(fd, bytes);
  }
}

// The go-ahead as it is received: kept for the life of the process, since
// the environment points into it.
std::string g_received;

// The current DOS directory's listing, read into the machine when the
// folder is small, so that the program's first look there (the shell's, at
// its configuration and its list) finds it read.
void readCurrentDirectoryAhead() {
  // A folder's size grows with its entries; the bound keeps a read that
  // could outlast the program's start from holding the program up.
  constexpr off_t kSmallFolderBytes = 16384;
  if (image::isImageDrive(currentDrive())) return;
  Folder current;
  if (resolveFolder("", current) != kOk) return;
  std::string host = current.host();
  struct stat st {};
  if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_size > kSmallFolderBytes) return;
  hostfs::listingOf(host, current.drive.rootReal, hostfs::Purpose::Search);
}

// Whether the process has said it waits for the go-ahead (its start-up done).
bool aheadIsWaiting() {
  pollfd said{g_ahead.socket, POLLIN, 0};
  return poll(&said, 1, 0) == 1 && (said.revents & POLLIN);
}

}  // namespace

bool startAhead(const std::string& program, const std::vector<std::string>& arguments) {
  dropStartedAhead();
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  // Its end, open across exec for the moment of its spawn alone: no other
  // child of ours gets it.
  int theirs = fcntl(ends[1], F_DUPFD, 3);
  close(ends[1]);
  if (theirs < 0) {
    close(ends[0]);
    return false;
  }
  std::vector<std::string> environment;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, kVariable, std::strlen(kVariable)) != 0) environment.push_back(*e);
  environment.push_back(std::string(kVariable) + "=" + std::to_string(theirs));
  // Unwaited: we go on to power the machine on while it becomes the program.
  auto start = std::make_unique<UnwaitedStart>();
  int err = start->begin(program, arguments, std::move(environment));
  close(theirs);
  if (err != 0) {
    close(ends[0]);
    return false;
  }
  pid_t pid = start->pid();
  g_ahead = {pid, ends[0], program, arguments, std::move(start)};
  return true;
}

pid_t takeStartedAhead(const SpawnRequest& request) {
  if (g_ahead.pid == 0) return 0;
  if (request.program != g_ahead.program || request.arguments != g_ahead.arguments || !request.passed.empty() ||
      !request.terminal.empty() || !request.ourRuntime) {
    dropStartedAhead();
    return 0;
  }
  // A process still starting would wait for us anyway: meanwhile we read
  // what it will look at first.
  if (!aheadIsWaiting()) readCurrentDirectoryAhead();
  hostfs::flushGivenNames();  // what we named, the program is to name alike
  // By now its exec has long ended, most likely well; one that failed is
  // started anew, and fails with a message there.
  if (g_ahead.start->execOutcome() != 0) {
    dropStartedAhead();
    return 0;
  }
  std::string message(kLead, sizeof kLead);
  message += request.folder;
  message += '\0';
  for (const std::string& e : request.environment) {
    message += e;
    message += '\0';
  }
  if (!sendAll(g_ahead.socket, message)) {
    dropStartedAhead();  // it is gone already: it is started anew
    return 0;
  }
  close(g_ahead.socket);
  pid_t pid = g_ahead.pid;
  g_ahead = Ahead{};
  return pid;
}

void sendLookAhead() {
  if (g_ahead.pid == 0 || image::isImageDrive(currentDrive())) return;
  Folder current;
  if (resolveFolder("", current) != kOk) return;
  std::string message(kLookLead, sizeof kLookLead);
  message += current.host();
  message += '\0';
  sendAll(g_ahead.socket, message);  // should it fail, so does the go-ahead
}

void dropStartedAhead() {
  if (g_ahead.pid == 0) return;
  close(g_ahead.socket);  // the end of the stream with nothing said: it ends
  waitChild(g_ahead.pid);
  g_ahead = Ahead{};
}

void awaitGoAhead(const char* programName, void (*whileWaiting)()) {
  const char* variable = std::getenv(kVariable);
  if (!variable) return;
  char* end = nullptr;
  long fd = std::strtol(variable, &end, 10);
  struct stat st {};
  // Honoured only for a socket our parent made: a variable left in a user's
  // environment names nothing that is read.
  struct ucred peer {};
  socklen_t size = sizeof peer;
  if (end == variable || *end != '\0' || fd < 3 || fd > 1 << 20 || fstat(static_cast<int>(fd), &st) != 0 ||
      !S_ISSOCK(st.st_mode) || getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
      peer.pid != getppid()) {
    unsetenv(kVariable);
    return;
  }
  send(static_cast<int>(fd), "W", 1, MSG_NOSIGNAL);  // waiting: the launcher need not read ahead for us
  // What the launcher may ignore for itself, a child of ours has at its
  // default (spawn.h); started unwaited, it sets them itself, still blocked.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP}) sigaction(sig, &byDefault, nullptr);
  if (whileWaiting && !goAheadCame(static_cast<int>(fd))) whileWaiting();
  std::string message;
  bool read = readAll(static_cast<int>(fd), message);
  close(static_cast<int>(fd));
  if (read && message.empty()) _exit(0);  // let go before it began
  const size_t lead = sizeof kLead;
  if (!read || message.size() < lead || message.compare(0, lead, std::string(kLead, lead)) != 0 ||
      message.back() != '\0') {
    std::fprintf(stderr, "%s: the start-up message from the launcher is damaged\n", programName);
    _exit(127);
  }
  g_received = std::move(message);
  char* at = g_received.data() + lead;
  char* stop = g_received.data() + g_received.size();
  const char* folder = at;
  at += std::strlen(at) + 1;
  if (chdir(folder) != 0) {
    std::fprintf(stderr, "%s: %s: %s\n", programName, folder, std::strerror(errno));
    _exit(127);
  }
  clearenv();
  for (; at < stop; at += std::strlen(at) + 1)
    if (std::strchr(at, '=')) putenv(at);
}

}  // namespace pcside::dos

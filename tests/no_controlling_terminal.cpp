// Linked into every test program: before any test runs, the program gives
// up the terminal it was started from, so that the programs its tests start
// (and their children) cannot open the caller's /dev/tty, change its modes
// or write on it. Tests that need a terminal make a pseudo-terminal of
// their own.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

struct GiveUpTerminal {
  GiveUpTerminal() {
    // A session leader giving it up would hang up the terminal's jobs.
    if (getsid(0) == getpid()) return;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    ioctl(fd, TIOCNOTTY);
    close(fd);
  }
} g_giveUpTerminal;

}  // namespace

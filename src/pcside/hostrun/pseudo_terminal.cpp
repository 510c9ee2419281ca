/*
 * Opens both ends of a pseudo-terminal, gives it its size and UTF-8 line editing, and answers
 * questions about the child's reading through the slave end. When open() fails half-way, the
 * descriptors it has stored stay for the destructor to close.
 */
#include "pcside/hostrun/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "pcside/machine.h"

namespace pcside::hostrun {

PseudoTerminal::~PseudoTerminal() {
  closeSlave();
  if (master >= 0) ::close(master);
}

int PseudoTerminal::open() {
  master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return errno;
  if (grantpt(master) != 0 || unlockpt(master) != 0) return errno;
  char name[128];
  if (ptsname_r(master, name, sizeof name) != 0) return errno;
  slavePath = name;
  slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) return errno;
  winsize size{};
  size.ws_col = kColumns;
  size.ws_row = kRows;
  ioctl(master, TIOCSWINSZ, &size);
  termios t{};
  if (tcgetattr(slave, &t) == 0) {
    t.c_iflag |= IUTF8;
    tcsetattr(slave, TCSANOW, &t);
  }
  // Session::drain reads until nothing is left; a blocking master would put it to sleep there.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  return 0;
}

void PseudoTerminal::closeSlave() {
  if (slave >= 0) ::close(slave);
  // With -1 a second close does nothing, and unread() and readsLines() answer 0 and false.
  slave = -1;
}

int PseudoTerminal::unread() const {
  int n = 0;
  if (slave < 0 || ioctl(slave, FIONREAD, &n) != 0) return 0;
  return n;
}

bool PseudoTerminal::readsLines() const {
  termios t{};
  return slave >= 0 && tcgetattr(slave, &t) == 0 && (t.c_lflag & ICANON);
}

}  // namespace pcside::hostrun

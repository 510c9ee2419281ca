// The terminal device: /dev/tty, its modes, and every way out.
//
// While we hold it, the terminal is in raw mode (Ctrl+C, Ctrl+\ and Ctrl+S
// arrive as keys) and shows what `enter` set up. A normal end, a fatal
// signal and a suspend all write `leave` and restore the modes we found; on
// resume we take it again and report it, so the caller repaints. Nothing
// here sends a query, so no reply can reach the shell.
#pragma once

#include <string>
#include <string_view>

#include <termios.h>

namespace pcside::terminal::tty {

// Opens /dev/tty and installs the signal handlers; false when there is no
// terminal. `found`: the modes every way out restores, when the terminal is
// already set up by a program of ours (otherwise those it has now).
bool openDevice(const termios* found = nullptr);
void closeDevice();
int fd();
// The byte of the suspend key (Ctrl+Z) as the terminal had it, -1 for none.
int suspendCharacter();
// The suspend key was pressed: gives the terminal back, stops the job, and
// takes the terminal again once it is continued (reported as resumed).
void suspendJob();
// Becomes readable when a resize or a resume has come (see drainWake).
int wakeFd();

// The modes every way out restores.
const termios& foundModes();

// Raw mode; `enter` goes out with the first bytes written (unless
// sendEnter is false: our screen is set up already); `leave` is what every
// way out writes, once `enter` has gone out.
void take(std::string_view enter, std::string_view leave, bool sendEnter = true);
// Hands the terminal on as it is, in our modes, to a program of ours that
// continues on it (a child, or the parent we return to).
void lend();
// Writes `leave` (or the one given at take()), restores the modes we found.
// flushInput drops typed-ahead bytes (at the very end, so nothing leaks).
void giveBack(bool flushInput, const std::string* leave = nullptr);

// Async-signal-safe: gives the terminal back at once if we hold it (for a
// handler that is about to end the program).
void restoreAtOnce();

// Writes all of bytes (one write unless the device takes less), after the
// enter sequence when that has not gone out yet.
bool writeAll(std::string_view bytes);

struct Size {
  int columns = 0;  // 0: unknown
  int rows = 0;
};
Size size();

struct Events {
  bool resized = false;
  bool resumed = false;  // after a suspend or a stop: the screen must be repainted
};
Events takeEvents();
bool eventsPending();
// Empties the wake-up pipe; the events stay for takeEvents().
void drainWake();

}  // namespace pcside::terminal::tty

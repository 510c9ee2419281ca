// The terminal: presents the machine's screen on /dev/tty and decodes keys.
//
// A program of ours opens it when it starts (unless the run is headless) and
// closes it when it ends. Until then, and in headless runs, every call here
// does nothing.
#pragma once

#include <cstdint>
#include <optional>

namespace pcside::terminal {

// Takes the terminal for this program: raw mode, alternate screen, a full
// repaint; or, when a program of ours lent it, the screen as that one left it. Returns false (and stays closed) when there is no terminal, or
// one that cannot show a screen (see unsuitableTerminal).
bool open();
// Starts the thread that sends the frames a program holds back, ahead of
// open(), for a program with time to spare before it opens the terminal.
void startFrameThreadAhead();
// The last open() found a terminal that cannot place its cursor (TERM=dumb).
bool unsuitableTerminal();
// Gives the terminal back as it was found (to the parent of ours that lent it, as it is).
// failed: the program ends with an error code of its own; the message it
// ended with, what stands above its cursor, then stays on the terminal, as
// it would on DOS (a normal end leaves the terminal as it was).
void close(bool failed = false);
bool isOpen();

// Sends a frame of what changed, at most about 60 a second; cheap when
// nothing changed.
void present();
// Sends a frame now (a program is about to wait for a key).
void presentNow();
// A cell or the cursor changed: unless the program presents first (it waits
// for a key, starts a child), the frame goes out one frame interval later.
// Cheap after the first change of a frame.
void screenChanged();

// Waits up to timeoutMs (-1: forever) for a key; presents first. Returns
// the BIOS key (scan code << 8 | character), or nothing on timeout, when the
// terminal is closed or when the user asked to end (endRequested). While the
// terminal is too small for the screen, keys are held, not returned.
std::optional<uint16_t> readKey(int timeoutMs);
bool keyWaiting();
// Ctrl-C twice at the too-small notice: this program and the programs of
// ours it was started from are to end.
bool endRequested();
// The code the run ends with then: 130 after Ctrl-C twice, 129 when the
// terminal has gone; 0 while nothing asks to end.
int endCode();

void bell();

// Around a child program: hand the terminal over, then take it back. A
// child of ours continues on the terminal as it is, and the parent after it
// sends only what changed; a host program gets the terminal as it was found,
// and everything is painted anew after it.
enum class ChildTerminal { Ours, Host };
void beforeChild(ChildTerminal child);
void afterChild();
// After a child of ours has ended, in a process that does not present (the
// launcher): a child killed outright leaves the terminal set up as ours.
// Then its modes are restored and our screen left, as the child would have.
void reclaimFromEndedChild();

}  // namespace pcside::terminal

// How long a lone Esc waits for the rest of a key sequence before it is a
// key of its own: long enough that an arrow key's bytes arriving over a slow
// ssh link stay one key, short enough that Esc still feels immediate.
#pragma once

namespace pcside::terminal {

constexpr int kLocalEscTimeoutMs = 50;
constexpr int kRemoteEscTimeoutMs = 150;

// machineSetting: machine.ini's esc-timeout (0: none); override: the value
// of PCSIDE_ESC_TIMEOUT (nullptr: unset); remote: the session came in over
// ssh. The machine's setting wins, then the variable, then the default.
int chooseEscTimeout(int machineSetting, const char* override, bool remote);

// Whether this process runs in an ssh session (SSH_CONNECTION or SSH_TTY).
bool remoteSession();

}  // namespace pcside::terminal

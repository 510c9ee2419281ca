// The quit command of ESC and Q.
#pragma once

namespace varnok {

// Asks "Quit VARNOK V1.4 [y/N]?". Y restores the normal cursor, clears the
// screen and ends the program with exit code 0; any other answer says
// "Termination Stopped By User." and returns.
void ConfirmQuit();

}  // namespace varnok

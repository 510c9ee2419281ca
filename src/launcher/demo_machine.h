// The ready machine folder that `pcside init` writes. It names the programs
// and their configuration, so it lives here, above them, not in the PC side.
#pragma once

#include <string>

namespace launcher {

// Writes machine.ini, drive C: with C:\VARNOK (the shell, its help programs,
// the transfer program and VARNOKSW.CFG), C:\JANUS (the Janus utilities),
// C:\DOS (wrappers for host tools), C:\COMMAND.COM, the floppy folders A:
// and B:, the RAM disk H:, the Amiga side (RAM:, DH0:, DF0:) with a few
// sample files, and LPT1 going to printer.out. Program files are markers
// naming programs of ours (those found in binFolder), never their paths. An
// existing machine.ini is never overwritten. Returns "" or an error text.
std::string writeDemoMachine(const std::string& folder, const std::string& binFolder);

// The 17 lines of a VARNOKSW.CFG (CR LF ends) naming the given paths.
std::string demoConfiguration();

}  // namespace launcher

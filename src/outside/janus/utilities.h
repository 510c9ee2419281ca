// The Janus utilities as program bodies: each takes the DOS command tail,
// works, writes its report on the screen and, on failure, ends the program
// with a non-zero exit code (pcside::halt). The executables' mains hand
// them to pcside::runProgram; tests run them with pcside::runAttached.
//
//   AREAD  <Amiga path> <DOS path> [/B]   Amiga file to DOS; text unless /B
//   AWRITE <DOS path> <Amiga path> [/B]   DOS file to the Amiga; text unless /B
//   JLINK                                 lists the JLink drives
//   JLINK d: <Amiga path> /C[:kilobytes]  creates a JLink drive file (160 K
//                                         unless given) and links it as d:
//   JLINK d: <Amiga path> [/R]            links an existing one (/R read-only)
//   JLINK d: [<Amiga path>] /U            unlinks d:
//   ATIME                                 sets the PC clock from the Amiga's
//   AMOUSE                                gives the Amiga mouse to the PC
//
// d is D, E, F or G. A target file that exists is replaced, but only once
// the whole new file has been written; a read-only target is refused.
#pragma once

#include <string>

namespace janus {

void aread(const std::string& tail);
void awrite(const std::string& tail);
void jlink(const std::string& tail);
void atime(const std::string& tail);
void amouse(const std::string& tail);

}  // namespace janus

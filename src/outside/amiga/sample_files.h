// A few files for a demo machine's DH0: volume.
#pragma once

#include <string>

namespace amiga {

// Writes ReadMe.txt, Workbench.info, Work/notes.txt, Work/Src/hello.c,
// Work/Src/Makefile, Pictures/logo.iff and an empty JL folder (for JLink
// drives) below the folder; files already there are left alone.
// Returns "" or an error text.
std::string writeSampleFiles(const std::string& hostFolderOfDH0);

}  // namespace amiga

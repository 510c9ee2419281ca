// Where the programs of the PC side are: the folder beside a program in the
// build tree, libexec/pcside beside bin in an installed tree. Machine folders
// name programs, never paths, so any build or installation can run them.
#pragma once

#include <string>

namespace pcside {

// $PCSIDE_PROGRAMS when set; else the installed program folder when this
// executable sits in an installed bin folder; else this executable's folder.
std::string programFolder();

// The host path of a program of ours by its name ("VARNOKSW"), or "" when
// the name is not a plain program name or the program is not there.
std::string findProgram(const std::string& name);

// The host path of the launcher (pcside): beside the programs in a build
// tree, in the bin folder of an installed tree; "" when it is not there.
std::string findLauncher();

// The host path of the page renderer (printed-pages.bin) in the program
// folder, or "" when it is not there. Its name is not a plain program name,
// so no program marker on a drive can start it.
std::string findPageRenderer();

}  // namespace pcside

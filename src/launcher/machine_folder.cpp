/*
 * Finds, checks and creates the folder that holds a machine. A command first resolves the folder
 * with machineFolderOf, then passes both the path and the isDefault flag to ensureMachineFolder,
 * which uses the flag to choose between creating the folder and refusing. Creation goes through
 * makeMachineFolder, which reports by returned text and leaves the printing to its caller.
 */
#include "machine_folder.h"

#include <sys/stat.h>

#include <cstdio>

#include "demo_machine.h"
#include "outside/amiga/adf/demo_floppy.h"
#include "pcside/boot.h"
#include "pcside/host_file.h"
#include "pcside/program_folder.h"
#include "typed_command.h"

namespace launcher {

// A namespace-scope const is normally private to its source file; the extern declaration in
// machine_folder.h is what lets other commands link to this one.
const OptionSpec kMachineOption = {"machine", 'm', "DIR",
                                   "the machine folder (default: $XDG_DATA_HOME/pcside/machine)"};

// Emptiness decides, not presence: -m followed by an empty argument also selects the default
// folder.
std::string machineFolderOf(const Invocation& inv, bool& isDefault) {
  std::string folder = inv.value("machine");
  isDefault = folder.empty();
  return isDefault ? pcside::defaultMachineFolder() : folder;
}

bool ensureMachineFolder(const std::string& folder, bool isDefault) {
  struct stat st {};
  if (stat((folder + "/machine.ini").c_str(), &st) == 0) return true;
  if (!isDefault) {
    std::fprintf(stderr, "pcside: %s has no machine.ini (make one with: %s init %s)\n", folder.c_str(),
                 typedLauncherName().c_str(), shellWord(folder).c_str());
    return false;
  }
  std::string err = makeMachineFolder(folder);
  if (!err.empty()) {
    std::fprintf(stderr, "pcside: %s\n", err.c_str());
    return false;
  }
  return true;
}

std::string makeMachineFolder(const std::string& folder) {
  // Without the shell the folder could not start; say so instead of making it.
  if (pcside::findProgram("VARNOKSW").empty())
    return "the programs of the PC side are not in " + pcside::programFolder() +
           " (a broken installation? PCSIDE_PROGRAMS names another folder)";
  // The floppy image is attempted only after the machine was written without error, so the first
  // failure is the one reported.
  std::string err = writeDemoMachine(folder, pcside::programFolder());
  // The Amiga side's floppy image, which only the Amiga module can format.
  if (err.empty()) err = amiga::adf::writeDemoFloppy(folder + "/amiga/df1.adf");
  return err;
}

std::string runningMarker(const std::string& folder) { return folder + "/.running"; }

bool readWholeFile(const std::string& path, std::string& text) { return pcside::readHostFile(path, text); }

}  // namespace launcher

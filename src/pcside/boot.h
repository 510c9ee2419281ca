// Powering a machine on from a machine folder (machine.ini and its folders).
#pragma once

#include <string>

namespace pcside {

struct MachineSettings;

// Reads DIR/machine.ini, creates the machine file at machineFile and attaches
// this process to it. Returns "" or an error such as
// "/x/machine.ini:12: unknown key 'colour'"; nothing is started on error.
// The settings read are also given back when `settings` is not null.
std::string bootMachine(const std::string& folder, const std::string& machineFile,
                        MachineSettings* settings = nullptr);

// Makes a DOS path such as "C:\VARNOK" the current drive and directory.
// Returns 0 or the DOS error.
int enterDosDirectory(const std::string& path);

// The default machine folder: $XDG_DATA_HOME/pcside/machine
// (~/.local/share/pcside/machine).
std::string defaultMachineFolder();

// A fresh machine file path for one power-on (in $XDG_RUNTIME_DIR, else
// /dev/shm, else /tmp).
std::string newMachineFilePath();

// Removes the machine file a run that was killed left behind: only a
// regular file of this user, named as newMachineFilePath names them, that
// starts with the machine's stamp and that no process is on. False when
// there was none to remove.
bool removeLeftMachineFile(const std::string& path);

// Removes the machine files that runs killed meanwhile left in the folder
// newMachineFilePath uses: those of this user, of this layout, that no
// process holds (every process on a machine does), unchanged for a minute.
void removeLeftMachineFiles();

// The folder this process's executable lives in.
std::string executableFolder();

}  // namespace pcside

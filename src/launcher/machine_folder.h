// Machine folders as the launcher's commands use them.
#pragma once

#include <string>

#include "options.h"

namespace launcher {

// -m DIR / --machine DIR, which most commands take.
extern const OptionSpec kMachineOption;

// The folder named by -m, or the default one (isDefault then true).
std::string machineFolderOf(const Invocation& inv, bool& isDefault);

// A folder with a machine.ini. The default folder is made on first use;
// another one without machine.ini is reported on stderr.
bool ensureMachineFolder(const std::string& folder, bool isDefault);

// Makes a ready machine folder (see `pcside init`); "" or what went wrong.
std::string makeMachineFolder(const std::string& folder);

// The running machine of a folder is named in this file while it runs.
std::string runningMarker(const std::string& folder);

bool readWholeFile(const std::string& path, std::string& text);

}  // namespace launcher

// The keys of machine.ini's drive, display, bios, dos and terminal sections:
// one table of section, key, other spelling, kind of value, range and the
// message for a value it refuses.
#pragma once

#include <optional>
#include <string>

#include "pcside/machine_ini.h"

namespace pcside {

// Where a key's value goes: the settings, and the drive of a [drive X] section.
struct Place {
  MachineSettings& settings;
  DriveSetting* drive;
};

// Sets the section's key from its value: "" when it is set, what is wrong
// with a refused value, nothing when the section has no such key.
std::optional<std::string> setKey(const std::string& section, const std::string& key, const std::string& value,
                                  const std::string& folder, Place& place);

// A host path from machine.ini: relative ones are taken from the folder.
std::string absolute(const std::string& folder, const std::string& path);

}  // namespace pcside

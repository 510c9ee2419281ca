// Rewriting VARNOKSW.CFG from a set of values without ever losing the old
// file: the new one is written in full beside it and only then put in its
// place.
#pragma once

#include <array>
#include <string>

#include "shell/state.h"

namespace varnok {

using ConfigurationTexts = std::array<std::string, kConfigurationValueCount>;

// The whole file: the three comment lines, then the values in file order,
// every line ended by CR LF.
std::string ConfigurationFileText(const ConfigurationTexts& values);

// A DOS error code; 0 when VARNOKSW.CFG now holds the values. On any
// failure the old file is still there, unchanged.
int SaveConfigurationFile(const ConfigurationTexts& values);

}  // namespace varnok

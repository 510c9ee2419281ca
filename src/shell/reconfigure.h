// The re-configuration screen of F5: the fourteen configuration values one
// by one in the list area, then Save to VARNOKSW.CFG, Use without saving,
// or Cancel.
#pragma once

namespace varnok {

// Ends with the list redrawn and the outcome on the status line.
void ConfigurationScreen();

// F5 in the key table: "Setting Up VARNOK V1.4", then the screen.
void StartConfigurationScreen();

}  // namespace varnok

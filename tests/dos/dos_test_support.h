// Helpers shared by the DOS layer's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcside/dos/dos.h"
#include "support/test_machine.h"
#include "support/host_files.h"

namespace dostest {

// A drive of a test machine, spelt out.
testsupport::DriveSpec drive(char letter, const std::string& kind = "fixed", const std::string& label = "",
                             const std::string& size = "", bool readOnly = false, bool createFolder = true);

struct Found {
  std::string name;
  uint8_t attribute;
};

// Every entry a search finds, in the order it finds them.
std::vector<Found> search(const std::string& pattern, uint8_t mask);
// Only the names, blank-separated ("" when nothing is found).
std::string names(const std::string& pattern, uint8_t mask);

// Host-side helpers.
void writeHost(const std::string& path, const std::string& content = "");
void setHostXattr(const std::string& path, const std::string& value);
std::string hostXattr(const std::string& path);  // "" when there is none
void setHostMtime(const std::string& path, int year, int month, int day, int hour, int minute, int second);

// Writes a #!/bin/sh script with the given body, executable.
void writeScript(const std::string& path, const std::string& body);

}  // namespace dostest

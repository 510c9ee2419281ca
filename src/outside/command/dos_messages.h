// The interpreter's texts for DOS error codes.
#pragma once

#include <string>
#include <string_view>

namespace command {

// The message for a DOS error on the given path (its drive names the drive
// in "Not ready error reading drive A").
std::string dosErrorText(int error, std::string_view path);

// Shows the message in the failure colour; returns 1 for the caller to pass on.
int reportFailed(std::string_view message);

}  // namespace command

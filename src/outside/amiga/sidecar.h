// What an Amiga emulator keeps beside each file of a folder it shares: a
// sidecar "name.uaem" of one line, "----rwed 2024-05-06 07:08:09.10 comment",
// giving the protection bits (hsparwed), the date in local time with
// hundredths, and the comment. Names the host cannot store carry their
// characters as %xx (lower-case hex).
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace amiga {

constexpr std::string_view kSidecarSuffix = ".uaem";

struct Sidecar {
  uint32_t protection = 0;
  std::time_t modified = 0;
  std::string comment;  // as the host has it (UTF-8)
};

std::optional<Sidecar> parseSidecar(std::string_view text);
std::string formatSidecar(const Sidecar& sidecar);

bool isSidecarName(std::string_view hostName);

// An Amiga name (UTF-8) as the host file is named, and back. Only the
// characters that are escaped are read back from %xx, so every host name
// has one Amiga name and the other way round.
std::string escapeHostName(std::string_view name);
std::string unescapeHostName(std::string_view hostName);

}  // namespace amiga

// The attribute bits of host files on file systems without user extended
// attributes, kept in the machine for as long as it runs: a log of paths
// with their bits that every program of the run reads into an index of its
// own. A change of bits is made in the log's record itself, so a path is
// logged once however often it changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pcside::dos {

// The bits kept for the path, if any.
std::optional<uint8_t> fallbackBits(const std::string& hostPath);

// Keeps the bits for the path. False when they cannot be kept: the path is
// too long or the machine file cannot grow.
bool keepFallbackBits(const std::string& hostPath, uint8_t bits);

// The bits follow an entry that is renamed (lost if the new path cannot be
// kept) or removed.
void moveFallbackBits(const std::string& from, const std::string& to);
void forgetFallbackBits(const std::string& hostPath);

// Drops this program's index, as a program newly started on the machine
// has none (tests).
void forgetFallbackIndex();

}  // namespace pcside::dos

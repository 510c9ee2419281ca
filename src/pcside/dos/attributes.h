// DOS attributes of host files: read-only from the owner's write
// permission, hidden/system/archive from the extended attribute
// user.DOSATTRIB (or, where the host has none, from the machine's fallback
// table for as long as it runs), hidden also for a host dot file.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pcside/dos/hostfs/dosattrib.h"
#include "pcside/dos/hostfs/short_name_memory.h"

namespace pcside::dos {

// Set by tests to behave as on a host file system without user extended
// attributes.
extern bool g_simulateNoExtendedAttributes;

// The attribute byte of a host entry. followsChangeTime (when given) tells
// whether the byte holds for as long as the entry's change time does (not
// so for bits kept in the machine's fallback table).
// A listed entry's attribute is read relative to its folder when `listed`
// names it: the folder's path and key as the listing has them, and the
// entry's stat (what was read ahead for the entry holds while that does).
struct ListedPlace {
  const std::string& hostDir;
  const hostfs::FolderKey& key;
  const struct stat& st;
};
uint8_t entryAttributes(const std::string& hostPath, const std::string& hostName, const struct stat& st,
                        bool outsideLink, bool* followsChangeTime = nullptr, const ListedPlace* listed = nullptr);

// Reads the stored forms of a host folder's entries ahead, while goOn()
// holds, for the first search there (hostfs/look_ahead.h).
void lookAheadAttributes(const std::string& hostDir, const std::function<bool()>& goOn);

// Stores the read-only, hidden, system and archive bits of an entry (a
// binary blob of Samba's is updated in place). Returns 0 or a DOS error.
int storeStoredBits(const std::string& hostPath, uint8_t bits);

// Whether a file may not be written: its owner write permission is off or
// its stored bits say read-only.
bool readOnlyFile(const std::string& hostPath, const struct stat& st);

// The stored read-only/hidden/system/archive bits, if any are stored for the entry.
std::optional<uint8_t> storedBits(const std::string& hostPath);

// The fallback table follows an entry that is renamed or removed.
void moveStoredBits(const std::string& from, const std::string& to);
void forgetStoredBits(const std::string& hostPath);

using hostfs::decodeDosAttrib;

}  // namespace pcside::dos

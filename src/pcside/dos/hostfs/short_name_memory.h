// The short names given to host files since power-on, kept in the machine
// so that every program of the power-on names a file alike: a list shown by
// the shell is acted on by its children.
//
// Only names that the folder's contents alone would not give again are
// kept: generated NAME~N names and 8.3 names spelt otherwise on the host.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "pcside/dos/hostfs/remembered_names.h"

namespace pcside::dos::hostfs {

// A host folder by its device and inode.
struct FolderKey {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FolderKey&) const = default;
};

// The names remembered for a folder, brought up to date with the machine.
const RememberedNames& rememberedNames(const FolderKey& folder);

// Remembers that a host name has a DOS name; a name it takes from another
// host name is that one's no longer. False when the machine's log is full
// (the name then holds in this program only).
bool rememberName(const FolderKey& folder, const std::string& hostName, const std::string& dosName);

// The same, for a name given while a folder is read: the name is logged for
// the programs after this one when this one next looks at the names it
// remembers, starts another program or ends (flushGivenNames), not at once,
// so that a small folder is shown sooner.
void rememberNameLater(const FolderKey& folder, std::string_view hostName, const std::string& dosName);
// Logs the names given since.
void flushGivenNames();

// A number that differs for every power-on this process has seen; caches
// of the DOS layer start afresh when it changes.
uint64_t powerOn();

// Drops this program's copy of the log, as a program newly started on the
// machine has none (tests).
void forgetReadLog();

}  // namespace pcside::dos::hostfs

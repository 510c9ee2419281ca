// What one program of the power-on leaves for the next about host folders:
// the latest listings of a few of them, so that a child (and the parent
// after it) need not read a folder again that is as it was left; and how
// many times our programs changed each folder, so that a listing is not
// trusted after another program of ours changed the folder within the
// same clock tick (the folder's stamp alone may not show it).
#pragma once

#include <cstdint>
#include <string>

#include "pcside/dos/hostfs/folder_listing.h"

namespace pcside::dos::hostfs {

// Our programs' changes to the folder so far. Folders share counts, so
// another folder's change may count here too: that costs a read, never a
// change missed.
uint32_t changesOf(const FolderKey& folder);
// Counts a change of ours to the folder; gives the count after it.
uint32_t countChange(const FolderKey& folder);

// Leaves the listing for the next program: in place of the folder's
// earlier one, else of the listing used least lately. A listing too big
// to keep is not left (and an earlier one of the folder is dropped).
void shareListing(const Listing& listing);
// The listing a program left for the folder; false when there is none.
// The caller checks that it is still the folder's (stamp and changes).
bool sharedListing(const std::string& hostDir, const std::string& rootReal, Listing& listing);

// Drops the listings left in the machine (tests and benchmarks that want
// every program to read its folders).
void forgetSharedListings();

}  // namespace pcside::dos::hostfs

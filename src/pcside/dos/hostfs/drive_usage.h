// What the files and folders of a drive of a configured size take up: the
// drive is walked once, then every change of ours adjusts the figure, and
// a walk at most every few seconds catches what the host changed.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "pcside/dos/drive_table.h"

namespace pcside::dos::hostfs {

// Each file rounded up to whole clusters, each folder one cluster (links
// are not followed).
uint64_t usedBytes(const Drive& drive, uint64_t clusterBytes);

// A change of ours: bytes (whole clusters) taken or given back; 0 for a
// change that takes no room (a rename), so that it is not taken for one
// made by the host.
void adjustUsedBytes(const Drive& drive, int64_t delta);

// A file of that many bytes gives its clusters back (deleted, truncated).
void releaseFile(const Drive& drive, uint64_t fileBytes);

// The room a file of that many bytes takes on the drive.
uint64_t countedBytes(const Drive& drive, uint64_t fileBytes);

// The walk itself.
uint64_t walkUsedBytes(const Drive& drive, uint64_t clusterBytes);

// Starts, on a thread of its own, the walk usedBytes would make now, so
// that the figure asked for soon after need not wait for all of it. Its
// result is the machine's: whichever program of the run asks first takes
// it, and it counts only if nothing of ours changed the drive meanwhile (no
// change, no child program's end) and the root is as it was when it
// started; otherwise usedBytes walks again. One walk ahead at a time.
void walkAhead(const Drive& drive, uint64_t clusterBytes);
// The same walk, for the next child program: childStarted walks it on the
// caller's thread, while the child starts.
void walkAheadOfChild(const Drive& drive, uint64_t clusterBytes);

// Around a child program: that it started (its pid; 0: it did not), which
// walks what walkAheadOfChild claimed, stopping early should the child end
// first; that it ended (it may have changed any drive).
void childStarted(pid_t child);
void childEnded();

}  // namespace pcside::dos::hostfs

// The volumes of this process's image drives, read once and read again
// only when a program of the machine (this one or another) or anything
// else has written the image since.
#pragma once

#include "pcside/dos/image/volume.h"

namespace pcside::dos::image {

// The volume of an image drive (0 = A:). Errors: 15, 21, 31.
int mountedVolume(int drive, Volume*& volume);

// To be called after every change a service made to a drive's volume, so
// the other programs of the machine read it afresh.
void volumeWritten(int drive);

// Forgets a drive's volume (after it was formatted or copied over).
void unmount(int drive);

}  // namespace pcside::dos::image

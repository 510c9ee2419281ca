// What the disk tools (FORMAT, CHKDSK, DISKCOPY, LABEL) use of the image
// drives beyond the DOS services: a drive's volume with its FAT and
// directories, DOS names, and laying a fresh file system down.
#pragma once

#include "pcside/dos/image/formatter.h"
#include "pcside/dos/names.h"
#include "pcside/dos/image/mounted.h"
#include "pcside/dos/image/volume.h"

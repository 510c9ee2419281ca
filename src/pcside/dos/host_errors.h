// Host errno values as the DOS error codes a program expects.
#pragma once

namespace pcside::dos {

// notFound is what a missing name means here (2 for a file, 3 for a path).
int dosError(int hostErrno, int notFound);

}  // namespace pcside::dos

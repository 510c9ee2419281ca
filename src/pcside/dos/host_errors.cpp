/*
 * Turns the errno of a failed host call into a DOS error code. Only ENOENT depends on the caller:
 * openExisting passes "file not found" and createOrTruncate "path not found". An errno that is not
 * listed becomes kAccessDenied.
 */
#include "pcside/dos/host_errors.h"

#include <cerrno>

#include "pcside/dos/dos.h"

namespace pcside::dos {

int dosError(int hostErrno, int notFound) {
  switch (hostErrno) {
    case ENOENT: return notFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case ELOOP: return kAccessDenied;
    case EROFS: return kWriteProtected;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOMEM: return kNotEnoughMemory;
    case EXDEV: return kNotSameDevice;
    case ENOSPC:  // a full disk refuses new entries as DOS does a full directory
    case EDQUOT: return kAccessDenied;
    case EIO: return kGeneralFailure;
    default: return kAccessDenied;
  }
}

}  // namespace pcside::dos

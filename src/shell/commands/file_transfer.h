// The byte-for-byte copy under Copy, Move and Backup.
#pragma once

#include <string>

namespace varnok {

// Creates destination and copies source into it to its end, with the
// source's date and time. Returns 0 only when every byte has reached the
// destination and it was closed cleanly; on any failure (kDiskFullError for
// a full disk) the partly written destination is removed again, so no
// truncated copy stays behind looking complete. The caller makes sure the
// destination does not exist yet.
int CopyFileTo(const std::string& source, const std::string& destination);

}  // namespace varnok

/*
 * Combines the attribute byte of a host entry from its mode, its name and its stored bits, and
 * writes the stored bits back. Both directions try the extended attribute first and turn to the
 * fallback table only when the host reports that it has no such attributes. readStored() is the
 * common reader behind the queries. Renames and removals touch just the fallback table, because an
 * extended attribute belongs to the file and goes with it.
 */
#include "pcside/dos/attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pcside/dos/attribute_fallback.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/hostfs/dosattrib.h"
#include "pcside/dos/hostfs/folder_descriptor.h"
#include "pcside/dos/hostfs/look_ahead.h"
#include "pcside/machine.h"

namespace pcside::dos {

bool g_simulateNoExtendedAttributes = false;

namespace {

constexpr const char* kXattrName = "user.DOSATTRIB";
// Together 0x27: the directory and volume label bits are cut from what is read and from what a
// caller asks to store.
constexpr uint8_t kStoredMask = kReadOnly | kHidden | kSystem | kArchive;

// POSIX lets the two codes differ, though on Linux they are the same number.
bool unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }


// Missing means the host could hold bits but gave no usable ones; Unsupported means that neither
// the host nor the fallback table has any. The callers here treat both alike.
enum class Stored { Found, Missing, Unsupported };

Stored readStored(const std::string& hostPath, uint8_t& bits, bool* fromHost = nullptr,
                  const ListedPlace* listed = nullptr, const std::string* hostName = nullptr) {
  // Stays true when the host merely has no value, and turns false once the fallback table has to
  // answer.
  if (fromHost) *fromHost = !g_simulateNoExtendedAttributes;
  if (!g_simulateNoExtendedAttributes) {
    uint8_t buffer[256];
    ssize_t n = listed && hostName ? hostfs::entryXattr(listed->hostDir, listed->key, hostName->c_str(), listed->st,
                                                        kXattrName, buffer, sizeof buffer)
                                   : getxattr(hostPath.c_str(), kXattrName, buffer, sizeof buffer);
    if (n >= 0) {
      auto value = hostfs::decodeDosAttrib(buffer, static_cast<size_t>(n));
      if (!value) return Stored::Missing;
      bits = static_cast<uint8_t>(*value & kStoredMask);
      return Stored::Found;
    }
    // No attribute (ENODATA) or a value over 256 bytes (ERANGE) ends here, without asking the
    // fallback table.
    if (!unsupported(errno)) return Stored::Missing;
    if (fromHost) *fromHost = false;
  }
  if (std::optional<uint8_t> kept = fallbackBits(hostPath)) {
    bits = *kept;
    return Stored::Found;
  }
  return Stored::Unsupported;
}

}  // namespace

bool readOnlyFile(const std::string& hostPath, const struct stat& st) {
  // A missing write permission settles the answer without reading the attribute.
  if (!(st.st_mode & S_IWUSR)) return true;
  uint8_t bits = 0;
  return readStored(hostPath, bits) == Stored::Found && (bits & kReadOnly);
}

std::optional<uint8_t> storedBits(const std::string& hostPath) {
  uint8_t bits = 0;
  if (readStored(hostPath, bits) == Stored::Found) return bits;
  return std::nullopt;
}

uint8_t entryAttributes(const std::string& hostPath, const std::string& hostName, const struct stat& st,
                        bool outsideLink, bool* followsChangeTime, const ListedPlace* listed) {
  bool directory = S_ISDIR(st.st_mode);
  uint8_t attributes = directory ? kDirectory : 0;
  if (!directory && (!(st.st_mode & S_IWUSR) || outsideLink)) attributes |= kReadOnly;
  uint8_t bits = 0;
  if (readStored(hostPath, bits, followsChangeTime, listed, &hostName) == Stored::Found) {
    // A folder takes only hidden and system: stored bits 0x27 give 0x10 | 0x06 = 0x16, while a
    // file gets all of 0x27.
    attributes |= directory ? (bits & (kHidden | kSystem)) : bits;  // read-only from either place
  } else if (!directory) {
    attributes |= kArchive;  // what DOS gives every file it has written
  }
  // This comes last and only adds, so a dot file stays hidden even when its stored bits say
  // otherwise.
  if (!hostName.empty() && hostName[0] == '.') attributes |= kHidden;
  return attributes;
}

void lookAheadAttributes(const std::string& hostDir, const std::function<bool()>& goOn) {
  if (!g_simulateNoExtendedAttributes) hostfs::lookAhead(hostDir, kXattrName, goOn);
}

namespace {

// The value to write: the old one with the stored bits replaced (a blob
// stays a blob, the word's other bits stay), the text form for a new one.
std::string newValue(const std::string& hostPath, uint8_t bits) {
  char buffer[256];
  ssize_t n = getxattr(hostPath.c_str(), kXattrName, buffer, sizeof buffer);
  std::string old = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  auto word = old.empty() ? std::nullopt : hostfs::decodeDosAttrib(reinterpret_cast<const uint8_t*>(old.data()), old.size());
  // With an old word of 0x30 and new bits 0x02, 0x30 & ~0x27 leaves 0x10 and the result is 0x12.
  // An old value that cannot be decoded counts as none and is replaced.
  uint32_t kept = word ? *word & ~uint32_t{kStoredMask} : 0;
  return hostfs::encodeDosAttrib(word ? old : std::string(), kept | bits);
}

int setValue(const std::string& hostPath, const std::string& value) {
  return setxattr(hostPath.c_str(), kXattrName, value.data(), value.size(), 0);
}

}  // namespace

int storeStoredBits(const std::string& hostPath, uint8_t bits) {
  bits &= kStoredMask;
  if (!g_simulateNoExtendedAttributes) {
    std::string value = newValue(hostPath, bits);
    if (setValue(hostPath, value) == 0) return kOk;
    // A user attribute needs write permission on the file; a read-only file
    // (or a folder without write permission) of ours is opened up for the
    // moment it takes.
    struct stat st {};
    if (errno == EACCES && stat(hostPath.c_str(), &st) == 0 && st.st_uid == geteuid() &&
        !(st.st_mode & S_IWUSR) && chmod(hostPath.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0) {
      // A file of mode 0444 is at 0644 for this second attempt and gets 0444 back whether or not
      // it succeeds.
      int rc = setValue(hostPath, value);
      // The chmod() that follows may change errno, and the error returned below must be that of
      // the failed write.
      int saved = errno;
      chmod(hostPath.c_str(), st.st_mode & 07777);
      if (rc == 0) return kOk;
      errno = saved;
    }
    // Any other failure is final here; bits go to the fallback table only when the host cannot
    // hold them at all.
    if (!unsupported(errno)) return errno == EROFS ? kWriteProtected : kAccessDenied;
  }
  // Refused rather than forgotten when the machine cannot keep them.
  return keepFallbackBits(hostPath, bits) ? kOk : kAccessDenied;
}

void moveStoredBits(const std::string& from, const std::string& to) { moveFallbackBits(from, to); }

void forgetStoredBits(const std::string& hostPath) { forgetFallbackBits(hostPath); }

}  // namespace pcside::dos

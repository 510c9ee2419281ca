#include "pcside/dos/attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pcside/dos/dos.h"
#include "pcside/machine.h"

namespace pcside::dos {

bool g_simulateNoExtendedAttributes = false;

namespace {

constexpr const char* kXattrName = "user.DOSATTRIB";
constexpr uint8_t kStoredMask = kHidden | kSystem | kArchive;

bool unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

uint32_t little16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t little32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

AttrFallback* fallbackSlot(const std::string& hostPath) {
  for (AttrFallback& slot : machine().attrFallback)
    if (slot.used && hostPath == slot.hostPath) return &slot;
  return nullptr;
}

enum class Stored { Found, Missing, Unsupported };

Stored readStored(const std::string& hostPath, uint8_t& bits, bool* fromHost = nullptr) {
  if (fromHost) *fromHost = !g_simulateNoExtendedAttributes;
  if (!g_simulateNoExtendedAttributes) {
    uint8_t buffer[256];
    ssize_t n = getxattr(hostPath.c_str(), kXattrName, buffer, sizeof buffer);
    if (n >= 0) {
      auto value = decodeDosAttrib(buffer, static_cast<size_t>(n));
      if (!value) return Stored::Missing;
      bits = static_cast<uint8_t>(*value & kStoredMask);
      return Stored::Found;
    }
    if (!unsupported(errno)) return Stored::Missing;
    if (fromHost) *fromHost = false;
  }
  if (AttrFallback* slot = fallbackSlot(hostPath)) {
    bits = slot->attributes;
    return Stored::Found;
  }
  return Stored::Unsupported;
}

}  // namespace

std::optional<uint32_t> decodeDosAttrib(const uint8_t* data, size_t size) {
  // The text form, alone or at the head of a Samba blob.
  if (size >= 3 && data[0] == '0' && (data[1] == 'x' || data[1] == 'X')) {
    uint32_t value = 0;
    size_t i = 2;
    for (; i < size && std::isxdigit(data[i]); ++i)
      value = value * 16 + static_cast<uint32_t>(std::isdigit(data[i]) ? data[i] - '0' : std::tolower(data[i]) - 'a' + 10);
    if (i > 2) return value;
  }
  // Samba's blob with an empty text: the text's NUL, padding to 2, a 16-bit
  // version, padding to 4, the 32-bit union level, then the record, whose
  // attribute word is first (levels 1 and 0xFFFF) or after the valid flags.
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  if (!nul) return std::nullopt;
  size_t p = static_cast<size_t>(nul - data) + 1;
  p = (p + 1) & ~size_t{1};
  if (p + 2 > size) return std::nullopt;
  uint32_t version = little16(data + p);
  p = (p + 2 + 3) & ~size_t{3};
  if (p + 4 > size || little32(data + p) != version) return std::nullopt;
  p += 4;
  if (version == 2 || version == 3 || version == 4 || version == 5) p += 4;
  else if (version != 1 && version != 0xFFFF) return std::nullopt;
  if (p + 4 > size) return std::nullopt;
  return little32(data + p);
}

std::optional<uint8_t> storedBits(const std::string& hostPath) {
  uint8_t bits = 0;
  if (readStored(hostPath, bits) == Stored::Found) return bits;
  return std::nullopt;
}

uint8_t entryAttributes(const std::string& hostPath, const std::string& hostName, const struct stat& st,
                        bool outsideLink, bool* followsChangeTime) {
  bool directory = S_ISDIR(st.st_mode);
  uint8_t attributes = directory ? kDirectory : 0;
  if (!directory && (!(st.st_mode & S_IWUSR) || outsideLink)) attributes |= kReadOnly;
  uint8_t bits = 0;
  if (readStored(hostPath, bits, followsChangeTime) == Stored::Found) {
    attributes |= directory ? (bits & (kHidden | kSystem)) : bits;
  } else if (!directory) {
    attributes |= kArchive;  // what DOS gives every file it has written
  }
  if (!hostName.empty() && hostName[0] == '.') attributes |= kHidden;
  return attributes;
}

int storeStoredBits(const std::string& hostPath, uint8_t bits) {
  bits &= kStoredMask;
  if (!g_simulateNoExtendedAttributes) {
    char text[8];
    int length = std::snprintf(text, sizeof text, "0x%x", bits);
    if (setxattr(hostPath.c_str(), kXattrName, text, static_cast<size_t>(length), 0) == 0) return kOk;
    // A user attribute needs write permission on the file; a read-only file
    // (or a folder without write permission) of ours is opened up for the
    // moment it takes.
    struct stat st {};
    if (errno == EACCES && stat(hostPath.c_str(), &st) == 0 && st.st_uid == geteuid() &&
        !(st.st_mode & S_IWUSR) && chmod(hostPath.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0) {
      int rc = setxattr(hostPath.c_str(), kXattrName, text, static_cast<size_t>(length), 0);
      int saved = errno;
      chmod(hostPath.c_str(), st.st_mode & 07777);
      if (rc == 0) return kOk;
      errno = saved;
    }
    if (!unsupported(errno)) return errno == EROFS ? kWriteProtected : kAccessDenied;
  }
  AttrFallback* slot = fallbackSlot(hostPath);
  if (!slot) {
    if (hostPath.size() >= sizeof slot->hostPath) return kAccessDenied;
    for (AttrFallback& free : machine().attrFallback)
      if (!free.used) {
        slot = &free;
        break;
      }
    if (!slot) return kAccessDenied;  // the table is full: refuse rather than forget
    std::memset(slot->hostPath, 0, sizeof slot->hostPath);
    std::memcpy(slot->hostPath, hostPath.data(), hostPath.size());
    slot->used = 1;
  }
  slot->attributes = bits;
  return kOk;
}

void moveStoredBits(const std::string& from, const std::string& to) {
  AttrFallback* slot = fallbackSlot(from);
  if (!slot) return;
  if (to.size() >= sizeof slot->hostPath) {
    slot->used = 0;
    return;
  }
  std::memset(slot->hostPath, 0, sizeof slot->hostPath);
  std::memcpy(slot->hostPath, to.data(), to.size());
}

void forgetStoredBits(const std::string& hostPath) {
  if (AttrFallback* slot = fallbackSlot(hostPath)) slot->used = 0;
}

}  // namespace pcside::dos

/*
 * Keeps one folder open between calls, so that statEntry and entryXattr can look up names relative
 * to it. Both go through descriptorOn, which reuses the descriptor while path and key match and
 * otherwise closes it and opens the new folder. The kept folder is one static object without a
 * lock, so calls must not overlap.
 */
#include "pcside/dos/hostfs/folder_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pcside/dos/hostfs/look_ahead.h"
#include "pcside/dos/hostfs/relative_xattr.h"

namespace pcside::dos::hostfs {

namespace {

struct KeptFolder {
  int fd = -1;
  FolderKey key;
  std::string hostDir;
};

KeptFolder& kept() {
  static KeptFolder folder;
  return folder;
}

// The descriptor on hostDir, opened when it is not the one kept; -1 when
// the folder there is not (or no longer) the listed one.
int descriptorOn(const std::string& hostDir, const FolderKey& key) {
  KeptFolder& k = kept();
  if (k.fd >= 0 && k.key == key && k.hostDir == hostDir) return k.fd;
  closeFolderDescriptor();
  int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  // The path may lead to another folder by now; device and inode tell, and on a mismatch nothing
  // is kept.
  if (fstat(fd, &st) != 0 || FolderKey{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)} != key) {
    close(fd);
    return -1;
  }
  k = KeptFolder{fd, key, hostDir};
  return fd;
}

}  // namespace

int statEntry(const std::string& hostDir, const FolderKey& key, const char* hostName, struct stat& st) {
  int fd = descriptorOn(hostDir, key);
  if (fd >= 0) return fstatat(fd, hostName, &st, 0);
  return stat((hostDir + "/" + hostName).c_str(), &st);
}

ssize_t entryXattr(const std::string& hostDir, const FolderKey& key, const char* hostName, const struct stat& st,
                   const char* name, void* value, size_t size) {
  ssize_t ahead = 0;
  if (lookedAhead(hostDir, key, hostName, name, st, value, size, ahead)) return ahead;
  return readXattrAt(descriptorOn(hostDir, key), hostDir, hostName, name, value, size);
}

void closeFolderDescriptor() {
  KeptFolder& k = kept();
  if (k.fd >= 0) close(k.fd);
  // Going back to -1 keeps a second call from closing a descriptor number that has since been
  // reused.
  k = KeptFolder{};
}

}  // namespace pcside::dos::hostfs

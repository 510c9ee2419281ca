#include <sys/statvfs.h>

#include <cstring>
#include <filesystem>

#include "pcside/dos/disk_usage.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/names.h"

namespace pcside::dos {
namespace {

constexpr uint16_t kSectorBytes = 512;
constexpr uint64_t kMaxClusters = 65525;  // what a 16-bit FAT can count


}  // namespace

Geometry sizedGeometry(const DriveSlot& slot) {
  uint16_t sectors = 1;
  if (slot.kind == DriveKind::Floppy) sectors = slot.sizeBytes <= 720 * 1024 ? 2 : 1;
  else if (slot.kind != DriveKind::Ram) sectors = 4;
  while (slot.sizeBytes / (uint64_t{kSectorBytes} * sectors) > kMaxClusters && sectors < 128) sectors *= 2;
  return Geometry{kSectorBytes, sectors};
}

uint64_t bytesInUse(const Drive& drive, uint64_t clusterBytes) {
  namespace fs = std::filesystem;
  uint64_t used = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(drive.rootReal, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    auto status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(status)) used += clusterBytes;
    else if (fs::is_regular_file(status)) used += roundUp(it->file_size(ec), clusterBytes);
  }
  return used;
}

int diskSpace(int drive, DiskSpace& space) {
  Drive d;
  if (int err = openDriveNumber(drive, d)) return err;
  Geometry geometry{};
  if (d.slot->sizeBytes > 0) {
    geometry = sizedGeometry(*d.slot);
    space.totalBytes = d.slot->sizeBytes;
    uint64_t used = bytesInUse(d, geometry.clusterBytes());
    space.freeBytes = used >= space.totalBytes ? 0 : space.totalBytes - used;
  } else {
    struct statvfs fs {};
    if (statvfs(d.rootReal.c_str(), &fs) != 0) return kDriveNotReady;
    uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    space.totalBytes = uint64_t{fs.f_blocks} * unit;
    space.freeBytes = uint64_t{fs.f_bavail} * unit;
    uint64_t cluster = unit % kSectorBytes == 0 && unit <= 65536 ? unit : 4096;
    geometry = Geometry{kSectorBytes, static_cast<uint16_t>(cluster / kSectorBytes)};
  }
  space.bytesPerSector = geometry.bytesPerSector;
  space.sectorsPerCluster = geometry.sectorsPerCluster;
  uint64_t cluster = geometry.clusterBytes();
  space.totalClusters = static_cast<uint32_t>(std::min<uint64_t>(space.totalBytes / cluster, UINT32_MAX));
  space.freeClusters = static_cast<uint32_t>(std::min<uint64_t>(space.freeBytes / cluster, UINT32_MAX));
  return kOk;
}

int volumeLabel(int drive, std::string& label) {
  Drive d;
  if (int err = openDriveNumber(drive, d)) return err;
  label = names::upper(std::string_view(d.slot->label, strnlen(d.slot->label, sizeof d.slot->label)));
  return kOk;
}

}  // namespace pcside::dos

/*
 * Reports a drive's space in bytes and clusters and handles its volume label. diskSpace() asks the
 * image services for an image drive, subtracts the used bytes from a configured size, or fits the
 * host file system's figures to what DOS can count. The two prepare functions start the walk
 * behind the second case early, with the same cluster size that diskSpace() will use.
 */
#include <sys/statvfs.h>

#include <algorithm>
#include <cstring>

#include "pcside/dos/disk_usage.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/hostfs/drive_usage.h"
#include "pcside/dos/names.h"
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"

namespace pcside::dos {
namespace {

constexpr uint16_t kSectorBytes = 512;
constexpr uint64_t kMaxClusters = 65525;  // what a 16-bit FAT can count
// What DOS's free-space service can report: 16-bit cluster counts of at
// most 32 KiB each.
constexpr uint64_t kMaxReportedClusters = 65535;
constexpr uint64_t kMaxReportedCluster = 32768;

}  // namespace

// Starts from a cluster size for the kind of drive and doubles it until the count fits or 128
// sectors are reached. A 1 GiB drive that is neither floppy nor RAM starts at 4 sectors; 32
// sectors still give 65,536 clusters, just over the limit, so it ends at 64 sectors and 32,768
// clusters.
Geometry sizedGeometry(const DriveSlot& slot) {
  uint16_t sectors = 1;
  if (slot.kind == DriveKind::Floppy) sectors = slot.sizeBytes <= 720 * 1024 ? 2 : 1;
  else if (slot.kind != DriveKind::Ram) sectors = 4;
  while (slot.sizeBytes / (uint64_t{kSectorBytes} * sectors) > kMaxClusters && sectors < 128) sectors *= 2;
  return Geometry{kSectorBytes, sectors};
}

ReportedSpace reportedHostSpace(uint64_t totalBytes, uint64_t freeBytes, uint64_t blockBytes) {
  // A block size of zero, or one that is no multiple of 512, is replaced by 4096, so that the
  // sector count below comes out whole.
  uint64_t cluster = blockBytes % kSectorBytes != 0 || blockBytes == 0 ? 4096 : std::min(blockBytes, kMaxReportedCluster);
  while (totalBytes / cluster > kMaxReportedClusters && cluster < kMaxReportedCluster) cluster *= 2;
  // A host disk of 1 TiB reaches 32 KiB clusters and is still cut to 65,535 of them, just under 2
  // GiB. Free clusters are held to the same total.
  uint64_t totalClusters = std::min(totalBytes / cluster, kMaxReportedClusters);
  return ReportedSpace{Geometry{kSectorBytes, static_cast<uint16_t>(cluster / kSectorBytes)}, totalClusters,
                       std::min(freeBytes / cluster, totalClusters)};
}

int diskSpace(int drive, DiskSpace& space) {
  Drive d;
  if (int err = openDriveNumber(drive, d)) return err;
  if (d.slot->kind == DriveKind::Image) return image::diskSpace(d.index, space);
  Geometry geometry{};
  if (d.slot->sizeBytes > 0) {
    geometry = sizedGeometry(*d.slot);
    space.totalBytes = d.slot->sizeBytes;
    uint64_t used = hostfs::usedBytes(d, geometry.clusterBytes());
    // The files can take up more than the configured size; free space is then 0, where the
    // unsigned subtraction would wrap.
    space.freeBytes = used >= space.totalBytes ? 0 : space.totalBytes - used;
  } else {
    struct statvfs fs {};
    if (statvfs(d.rootReal.c_str(), &fs) != 0) return kDriveNotReady;
    // The block counts are in units of f_frsize; f_bsize serves when that is zero.
    uint64_t unit = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    ReportedSpace reported = reportedHostSpace(uint64_t{fs.f_blocks} * unit, uint64_t{fs.f_bavail} * unit, unit);
    geometry = reported.geometry;
    // The bytes are worked out again from the capped clusters, so both forms of the answer agree.
    space.totalBytes = reported.totalClusters * geometry.clusterBytes();
    space.freeBytes = reported.freeClusters * geometry.clusterBytes();
  }
  space.bytesPerSector = geometry.bytesPerSector;
  space.sectorsPerCluster = geometry.sectorsPerCluster;
  uint64_t cluster = geometry.clusterBytes();
  // The division drops a last partial cluster, and the cap keeps the cast to 32 bits from
  // wrapping.
  space.totalClusters = static_cast<uint32_t>(std::min<uint64_t>(space.totalBytes / cluster, UINT32_MAX));
  space.freeClusters = static_cast<uint32_t>(std::min<uint64_t>(space.freeBytes / cluster, UINT32_MAX));
  return kOk;
}

namespace {

// A drive whose free space needs a walk: a host folder of a configured size.
bool walkedForSpace(int drive, Drive& d) {
  // The order matters: d.slot may be looked at only after the drive has opened.
  return openDriveNumber(drive, d) == 0 && d.slot->kind != DriveKind::Image && d.slot->sizeBytes != 0;
}

}  // namespace

void prepareDiskSpace(int drive) {
  Drive d;
  if (walkedForSpace(drive, d)) hostfs::walkAhead(d, sizedGeometry(*d.slot).clusterBytes());
}

void prepareDiskSpaceForChild(int drive) {
  Drive d;
  if (walkedForSpace(drive, d)) hostfs::walkAheadOfChild(d, sizedGeometry(*d.slot).clusterBytes());
}

int volumeLabel(int drive, std::string& label) {
  Drive d;
  if (int err = openDriveNumber(drive, d)) return err;
  if (d.slot->kind == DriveKind::Image) return image::volumeLabel(d.index, label);
  // A label may fill its field with no NUL, so the length is bounded by the field's size.
  label = names::upper(std::string_view(d.slot->label, strnlen(d.slot->label, sizeof d.slot->label)));
  return kOk;
}

int setVolumeLabel(int drive, const std::string& label) {
  Drive d;
  if (int err = openDriveNumber(drive, d)) return err;
  if (d.slot->kind != DriveKind::Image) return kAccessDenied;
  return image::setVolumeLabel(d.index, names::upper(label));
}

}  // namespace pcside::dos

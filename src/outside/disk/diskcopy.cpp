// DISKCOPY s: d: copies one image drive onto another of the same format.
#include <vector>

#include "outside/disk/dialogue.h"
#include "outside/disk/tools.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/disk_image.h"
#include "pcside/machine.h"

namespace disk {
namespace {

namespace image = pcside::dos::image;

// The value of the key is dropped, so this prompt only paces the copy and gives the caller no
// answer to act on.
void insert(const char* which, int drive) {
  say();
  say(std::string("Insert ") + which + " diskette in drive " + letter(drive) + ":");
  say();
  write("Press any key when ready . . . ");
  key();
  say();
}

// The copy is a raw byte image, boot sector and FATs included, so it may only land on a volume
// laid out the same way; one differing field is enough to refuse it.
bool sameFormat(const image::Bpb& a, const image::Bpb& b) {
  return a.bytesPerSector == b.bytesPerSector && a.sectorsPerCluster == b.sectorsPerCluster &&
         a.totalSectors == b.totalSectors && a.media == b.media && a.sectorsPerFat == b.sectorsPerFat &&
         a.rootEntries == b.rootEntries && a.reservedSectors == b.reservedSectors && a.fatCount == b.fatCount;
}

// One round of the copy: the whole source volume is read into memory before the target is looked
// at, which is what lets a single drive serve as both. Returns 0 or 1 after saying what went
// wrong; asking for another round is left to diskcopy.
int copyOnce(int source, int target) {
  image::Volume* from = nullptr;
  if (int err = image::mountedVolume(source, from)) {
    say(err == pcside::dos::kDriveNotReady ? "Drive not ready" : "Disk error reading drive " + std::string(1, letter(source)));
    return 1;
  }
  // Format and bytes are taken as copies, so nothing below goes back to the source volume once the
  // target is mounted.
  image::Bpb format = from->bpb();
  std::vector<uint8_t> bytes(from->layout().volumeBytes);
  if (from->file().read(0, bytes.data(), bytes.size())) {
    say(std::string("Unrecoverable read error on drive ") + letter(source));
    return 1;
  }
  // With two drives diskcopy has already asked for the target; with one drive it can only be asked
  // for after the read.
  if (source == target) insert("TARGET", target);
  image::Volume* to = nullptr;
  if (int err = image::mountedVolume(target, to)) {
    say(err == pcside::dos::kDriveNotReady ? "Drive not ready" : "Target diskette is not formatted");
    return 1;
  }
  if (!sameFormat(format, to->bpb())) {
    say();
    say("Drive types or diskette types");
    say("not compatible");
    return 1;
  }
  say();
  // Sectors are divided by those of one track on all heads: 720 / (9 * 2) gives 40. The lower
  // bound of 1 avoids a division by zero when the geometry fields are 0.
  uint32_t tracks = format.totalSectors / std::max<uint32_t>(1, format.sectorsPerTrack * format.heads);
  say("Copying " + std::to_string(tracks) + " tracks");
  say(std::to_string(format.sectorsPerTrack) + " Sectors/Track, " + std::to_string(format.heads) + " Side(s)");
  if (source == target) return 0;  // the same image: it already holds what it would get
  if (to->readOnly()) {
    say(std::string("Write protect error writing drive ") + letter(target));
    return 1;
  }
  int err = to->file().write(0, bytes.data(), bytes.size());
  // Both calls run before err is looked at, since a write that failed half way may have changed
  // the image too.
  image::unmount(target);
  image::volumeWritten(target);
  if (err) {
    say(std::string("Unrecoverable write error on drive ") + letter(target));
    return 1;
  }
  return 0;
}

}  // namespace

int diskcopy(const std::string& tail) {
  Tail t = parseTail(tail);
  if (!t.others.empty() || !t.options.empty() || t.drives.size() > 2) {
    say("Invalid parameter");
    return 1;
  }
  // No drive means the current one for both roles, and one drive means that drive for both.
  int source = t.drives.size() > 0 ? t.drives[0] : pcside::dos::currentDrive();
  int target = t.drives.size() > 1 ? t.drives[1] : source;
  if (!imageDriveOrSay(source, "DISKCOPY") || !imageDriveOrSay(target, "DISKCOPY")) return 1;
  for (;;) {
    insert("SOURCE", source);
    if (source != target) insert("TARGET", target);
    int result = copyOnce(source, target);
    if (result != 0) {
      say();
      say("Copy process ended");
    }
    say();
    write("Copy another diskette (Y/N)? ");
    // The exit code is that of the last round, so an earlier failure is forgotten once a later
    // copy works.
    if (!yes()) return result;
  }
}

}  // namespace disk

// FORMAT d: [/V]: a fresh, empty file system on an image drive, in the
// image's own size.
#include <ctime>

#include "outside/disk/dialogue.h"
#include "outside/disk/tools.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/disk_image.h"
#include "pcside/machine.h"

namespace disk {
namespace {

// An empty answer passes validLabel and comes back as "", which the caller takes as no label.
std::string askLabel() {
  for (;;) {
    write("Volume label (11 characters, ENTER for none)? ");
    std::string text = pcside::dos::names::upper(answer(11));
    if (validLabel(text)) return text;
    say("Invalid characters in volume label");
  }
}

}  // namespace

// Existence is tested first, so the drives table is indexed only with a drive that DOS knows.
bool imageDriveOrSay(int drive, const char* tool) {
  if (!pcside::dos::driveExists(drive)) {
    say(kInvalidDrive);
    return false;
  }
  if (pcside::machine().drives[drive].kind != pcside::DriveKind::Image) {
    say(std::string(tool) + " works on disk image drives only;");
    say(std::string("drive ") + letter(drive) + ": is a folder of the host");
    return false;
  }
  return true;
}

int format(const std::string& tail) {
  Tail t = parseTail(tail);
  // Tested ahead of the general option check, so that /S gets its own explanation and not "Invalid
  // parameter".
  if (t.has("/S")) {
    say("System transfer not available: this PC side has no system files to put on a disk");
    return 1;
  }
  for (const std::string& o : t.options)
    if (o != "/V") {
      say("Invalid parameter - " + o);
      return 1;
    }
  if (t.drives.empty()) {
    say("Drive letter must be specified");
    return 1;
  }
  int drive = t.drives.front();
  if (!imageDriveOrSay(drive, "FORMAT")) return 1;
  const pcside::DriveSlot& slot = pcside::machine().drives[drive];
  if (slot.readOnly) {
    say("Write protect error");
    say("Format terminated");
    return 1;
  }
  // Each round formats one disk. A failed format leaves at once with 1, even after earlier rounds
  // that worked; answering no after a good one returns 0.
  for (;;) {
    say();
    say(std::string("Insert new diskette for drive ") + letter(drive) + ":");
    write("and strike ENTER when ready");
    // Only ENTER goes on; other keys are swallowed.
    while (key() != '\r') {
    }
    say();
    say();
    // The volume is let go before formatImage rewrites the host file beneath it by path.
    pcside::dos::image::unmount(drive);
    // The product wraps at 32 bits. As the multiplier is odd, two different 32-bit second counts
    // never give the same serial, and neighbouring seconds land far apart.
    uint32_t serial = static_cast<uint32_t>(time(nullptr)) * 2654435761u;
    std::string err = pcside::dos::image::formatImage(slot.hostPath, 0, "", serial);
    // Called ahead of the error check, because a failed format may already have changed the image.
    pcside::dos::image::volumeWritten(drive);
    if (!err.empty()) {
      say("Format failure: " + err);
      say("Format terminated");
      return 1;
    }
    say("Format complete");
    if (t.has("/V")) {
      say();
      std::string name = askLabel();
      // The drives table counts A: as 0, while this service and diskSpace take it as 1. A label
      // that can't be written is reported but doesn't fail the format.
      if (!name.empty() && pcside::dos::setVolumeLabel(drive + 1, name) != 0) say("Cannot write the volume label");
    }
    pcside::dos::DiskSpace space{};
    if (pcside::dos::diskSpace(drive + 1, space) == 0) {
      say();
      say(figure(space.totalBytes) + " bytes total disk space");
      say(figure(space.freeBytes) + " bytes available on disk");
    }
    say();
    write("Format another (Y/N)?");
    if (!yes()) return 0;
  }
}

}  // namespace disk

// CHKDSK [d:] [/F]: checks an image drive's FAT against its directories and
// prints the DOS report; on a host-folder drive, the space and file counts.
#include <cstdio>
#include <ctime>
#include <functional>

#include "outside/disk/dialogue.h"
#include "outside/disk/disk_check.h"
#include "outside/disk/tools.h"
#include "pcside/bios.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/disk_image.h"
#include "pcside/machine.h"

namespace disk {
namespace {

namespace dos = pcside::dos;

// What DOS and the command interpreter keep of the 640K for themselves.
constexpr uint64_t kResidentBytes = 56 * 1024;

// Adds up everything below a folder by calling itself for each subfolder. The folder text must end
// in a backslash or the names are joined wrongly, and cluster must not be 0, as sizes are divided
// by it.
void countFolder(const std::string& folder, CheckFigures& f, uint64_t cluster, int depth) {
  if (depth > 32) return;
  dos::SearchRecord r{};
  for (int e = dos::findFirst(folder + "*.*", dos::kHidden | dos::kSystem | dos::kDirectory, r); e == 0;
       e = dos::findNext(r)) {
    // Following these two would count the folder itself and its parent again.
    if (r.name == "." || r.name == "..") continue;
    // Rounded up to whole clusters: with 2048-byte clusters a file of 1 byte takes 2048, one of
    // 2049 takes 4096, and an empty one nothing.
    uint64_t bytes = (uint64_t{r.size} + cluster - 1) / cluster * cluster;
    // Tested before the hidden and system bits, so a hidden folder counts as a directory. Its own
    // space is taken as one cluster.
    if (r.attribute & dos::kDirectory) {
      ++f.directories;
      f.directoryBytes += cluster;
      countFolder(folder + r.name + "\\", f, cluster, depth + 1);
    } else if (r.attribute & (dos::kHidden | dos::kSystem)) {
      ++f.hiddenFiles;
      f.hiddenBytes += bytes;
    } else {
      ++f.userFiles;
      f.userBytes += bytes;
    }
  }
}

// "Volume NAME created Mar 14, 1991 10:30a", from the label's own entry.
void volumeLine(int drive) {
  dos::SearchRecord r{};
  std::string root = std::string(1, letter(drive)) + ":\\*.*";
  if (dos::findFirst(root, dos::kVolumeLabel, r) != 0) return;
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A label longer than eight characters comes with a dot, like a file name: "MYDISK12.345" is
  // shown as "MYDISK12345". Shorter ones are padded to 11 places.
  std::string label;
  for (char c : r.name)
    if (c != '.') label += c;
  label.resize(11, ' ');
  // DOS packs the date as day in bits 0-4, month in 5-8 and years since 1980 in 9-15: 0x166E is
  // day 14, month 3, year 1980 + 11. The time has minutes in bits 5-10 and hours above them, so
  // 0x53C0 is 10:30.
  int month = (r.date >> 5) & 15, day = r.date & 31, year = 1980 + (r.date >> 9);
  int hour = r.time >> 11, minute = (r.time >> 5) & 63;
  char when[40];
  // A month outside 1 to 12 shows as Jan, which keeps the index inside the table. Hours 0 and 12
  // both print as 12, told apart by a and p.
  std::snprintf(when, sizeof when, "%s %d, %d %d:%02d%c", kMonths[month >= 1 && month <= 12 ? month - 1 : 0], day,
                year, hour % 12 == 0 ? 12 : hour % 12, minute, hour < 12 ? 'a' : 'p');
  say("Volume " + label + " created " + when);
  say();
}

void report(const dos::DiskSpace& space, const CheckFigures& f) {
  say(figure(space.totalBytes) + " bytes total disk space");
  if (f.hiddenFiles) say(figure(f.hiddenBytes) + " bytes in " + std::to_string(f.hiddenFiles) + " hidden files");
  if (f.directories) say(figure(f.directoryBytes) + " bytes in " + std::to_string(f.directories) + " directories");
  say(figure(f.userBytes) + " bytes in " + std::to_string(f.userFiles) + " user files");
  say(figure(space.freeBytes) + " bytes available on disk");
  say();
  uint64_t memory = uint64_t{pcside::bios::memorySizeK()} * 1024;
  say(figure(memory) + " bytes total memory");
  // The values are unsigned, so a machine smaller than the resident part must give 0 rather than
  // wrap round. With 640K it is 655360 - 57344 = 598016.
  say(figure(memory > kResidentBytes ? memory - kResidentBytes : 0) + " bytes free");
}

// Checks in up to three passes: one that only looks, one that repairs if /F was given and errors
// were found, and one that counts again after the repair. Returns 1 when the check could not be
// carried out, but 0 when it merely found errors.
int checkImage(int drive, bool fix) {
  namespace image = dos::image;
  image::Volume* volume = nullptr;
  if (int err = image::mountedVolume(drive, volume)) {
    say(err == dos::kDriveNotReady ? std::string("Drive not ready") : "General failure reading drive " + std::string(1, letter(drive)));
    return 1;
  }
  // Nothing is changed yet, because the messages and the question about lost chains come before
  // the repair.
  CheckResult found = checkVolume(*volume, letter(drive), false, false);
  if (found.damaged) {
    say("Directory error - the disk's directories cannot be read");
    return 1;
  }
  bool errors = !found.messages.empty() || found.lostChains > 0;
  if (errors && !fix) {
    say("Errors found, F parameter not specified");
    say("Corrections will not be written to disk");
    say();
  }
  for (const std::string& m : found.messages) say(m);
  bool keep = false;
  if (found.lostChains > 0) {
    say(figure(found.lostClusters, 4) + " lost allocation units found in " + std::to_string(found.lostChains) +
        " chains.");
    write("Convert lost chains to files (Y/N)? ");
    // Asked without /F too; the answer then only decides whether the "would be freed" line
    // appears.
    keep = yes();
    uint64_t bytes = uint64_t{found.lostClusters} * volume->layout().clusterBytes;
    if (!keep) say(figure(bytes) + (fix ? " bytes disk space freed" : " bytes disk space would be freed"));
  }
  if (fix && errors) {
    checkVolume(*volume, letter(drive), true, keep);
    image::volumeWritten(drive);
  }
  if (errors) say();
  dos::DiskSpace space{};
  // Asked for after the repair, which may have freed clusters or put them into new files.
  if (dos::diskSpace(drive + 1, space) != 0) return 1;
  // A repair can cut files and add recovered ones, so the first pass's figures hold only when
  // nothing was written.
  CheckFigures figures = fix && errors ? checkVolume(*volume, letter(drive), false, false).figures : found.figures;
  report(space, figures);
  return 0;
}

}  // namespace

int chkdsk(const std::string& tail) {
  Tail t = parseTail(tail);
  for (const std::string& o : t.options)
    if (o != "/F" && o != "/V") {
      say("Invalid parameter");
      return 1;
    }
  // The first drive named is the one checked; with none named it is the current drive.
  int drive = t.drives.empty() ? dos::currentDrive() : t.drives.front();
  if (!dos::driveExists(drive)) {
    say(kInvalidDrive);
    return 1;
  }
  say();
  volumeLine(drive);
  if (pcside::machine().drives[drive].kind == pcside::DriveKind::Image) return checkImage(drive, t.has("/F"));
  // A host folder has no FAT to check: its space and what it holds.
  dos::DiskSpace space{};
  // diskSpace counts drives from 1, as 0 stands for the current one in DOS calls of this kind.
  if (int err = dos::diskSpace(drive + 1, space)) {
    say(err == dos::kDriveNotReady ? "Drive not ready" : kInvalidDrive);
    return 1;
  }
  CheckFigures f;
  // A cluster's size is its sectors times their bytes: 2 sectors of 512 bytes make 1024.
  countFolder(std::string(1, letter(drive)) + ":\\", f, uint64_t{space.bytesPerSector} * space.sectorsPerCluster, 0);
  report(space, f);
  return 0;
}

}  // namespace disk

// The image drive services on any disk: the input is laid over the start of
// a sound 360K image (boot sector, FATs, root, first clusters), and every
// service then either works or answers with a DOS error, reading and
// writing only inside the image, and counts that add up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_machine.h"
#include "pcside/dos/dos.h"
#include "pcside/dos/image/formatter.h"
#include "pcside/dos/image/mounted.h"
#include "pcside/machine.h"

namespace {

namespace dos = pcside::dos;
// Lays the input over a sound disk image, mounts it as drive A and runs the DOS services on it.
// prepare builds the image and keeps its bytes in g_sound; each input then writes a damaged copy
// to a.img. walk reads the whole tree before and after a round of creating, moving and deleting,
// and at the end the image must still have its old length.
constexpr size_t kImageBytes = 360 * 1024;
constexpr size_t kMostInput = 12 * 1024;

std::string g_sound;

void prepare(const std::string& folder) {
  std::string image = folder + "/a.img";
  FUZZ_CHECK(dos::image::createImage(image, kImageBytes, "FUZZ", 1).empty());
  FUZZ_CHECK(dos::image::putRootFile(image, "FILE.TXT", std::string(3000, 'x'), 0, 0).empty());
  std::ifstream in(image, std::ios::binary);
  g_sound.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// folder must end in a backslash, since names are appended to it directly. The limits on depth and
// entries end the walk when a damaged directory leads back to itself.
void walk(const std::string& folder, int depth) {
  if (depth > 4) return;
  dos::SearchRecord r{};
  int found = 0;
  // 0x3F asks for hidden and system entries, directories and volume labels too.
  for (int e = dos::findFirst(folder + "*.*", 0x3F, r); e == 0 && found < 600; e = dos::findNext(r), ++found) {
    FUZZ_CHECK(r.name.size() <= 12);
    if (r.name == "." || r.name == ".." || (r.attribute & dos::kVolumeLabel)) continue;
    std::string path = folder + r.name;
    if (r.attribute & dos::kDirectory) {
      walk(path + "\\", depth + 1);
      continue;
    }
    dos::Handle h = -1;
    if (dos::openFile(path, dos::kOpenRead, h) != 0) continue;
    char buffer[2048];
    size_t done = 0, total = 0;
    // The 400000 limit lies above the image's 368640 bytes and stops a cluster chain that runs in
    // a circle.
    while (dos::readFile(h, buffer, sizeof buffer, done) == 0 && done > 0 && total < 400000) {
      FUZZ_CHECK(done <= sizeof buffer);
      total += done;
    }
    FUZZ_CHECK(total <= r.size);
    dos::closeFile(h);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = fuzzsupport::machineFolder("[drive A]\npath = a.img\nkind = image\n", prepare);
  std::string bytes = g_sound;
  bytes.replace(0, std::min(size, kMostInput), reinterpret_cast<const char*>(data), std::min(size, kMostInput));
  std::string image = folder + "/a.img";
  std::ofstream(image, std::ios::binary | std::ios::trunc) << bytes;
  // Drops what was mounted for the previous input, now that the file has changed.
  dos::image::unmount(0);
  for (pcside::DriveSlot& d : pcside::machine().drives) d.currentDir[0] = 0;

  walk("A:\\", 0);
  dos::DiskSpace space{};
  if (dos::diskSpace(1, space) == 0) FUZZ_CHECK(space.freeBytes <= space.totalBytes);
  std::string label;
  if (dos::volumeLabel(1, label) == 0) FUZZ_CHECK(label.size() <= 11);
  dos::Handle h = -1;
  if (dos::createFile("A:\\NEW.TXT", 0, h) == 0) {
    size_t done = 0;
    dos::writeFile(h, bytes.data(), 5000, done);
    FUZZ_CHECK(done <= 5000);
    dos::closeFile(h);
  }
  // Results are ignored, as each call may fail on a damaged disk.
  dos::makeDirectory("A:\\DIR");
  dos::renameFile("A:\\FILE.TXT", "A:\\DIR\\FILE.TXT");
  dos::deleteFile("A:\\NEW.TXT");
  walk("A:\\", 0);
  // Nothing was written past the image's end.
  FUZZ_CHECK(access(image.c_str(), F_OK) == 0);
  std::ifstream after(image, std::ios::binary | std::ios::ate);
  FUZZ_CHECK(static_cast<size_t>(after.tellg()) == bytes.size());
  return 0;
}

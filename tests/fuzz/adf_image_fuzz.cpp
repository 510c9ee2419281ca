// The floppy image reader on damaged disks: a sound disk (a directory, a
// small file and one long enough for extension blocks) with the input's
// bytes written over some of its blocks. Whatever the damage, walking every
// directory, reading every file and counting the free blocks ends, and a
// file written onto what is left reads back as it was written.
//
// Input: a byte of boot flags (bit 3: high density), then patches of a
// block number (2 bytes), an offset (2 bytes), a length and that many bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "outside/amiga/adf/image.h"

namespace {

using namespace amiga::adf;

std::vector<uint8_t> SoundDisk(uint8_t flags) {
  uint32_t blocks = (flags & 8) ? kHighDensityBlocks : kDoubleDensityBlocks;
  std::vector<uint8_t> bytes = Image::blank(blocks, flags & kFlagFastFileSystem, "Fuzz", DiskDate{16000, 0, 0});
  bytes[3] = static_cast<uint8_t>((flags & 7) & ~kFlagDirCache);
  Image image;
  FUZZ_CHECK(image.load(bytes) == Fault::None);
  FUZZ_CHECK(image.makeDirectory(image.root(), "Dir", {}) == Fault::None);
  std::optional<Entry> dir;
  FUZZ_CHECK(image.find(image.root(), "dir", dir) == Fault::None && dir);
  FUZZ_CHECK(image.write(dir->block, "small", "a few bytes", {}, 0, "a comment") == Fault::None);
  FUZZ_CHECK(image.write(image.root(), "long", std::string(80 * 512, 'L'), {}, 0, "") == Fault::None);
  std::vector<uint8_t> sound = image.bytes();
  sound[3] = flags & 7;
  return sound;
}

void Walk(const Image& image, uint32_t directory, std::set<uint32_t>& seen, int depth) {
  if (depth > 40 || !seen.insert(directory).second) return;
  std::vector<Entry> entries;
  if (image.list(directory, entries) != Fault::None) return;
  for (const Entry& e : entries) {
    FUZZ_CHECK(e.name.size() <= kLongestName && e.comment.size() <= kLongestComment);
    if (e.directory) {
      Walk(image, e.block, seen, depth + 1);
      continue;
    }
    std::string data;
    if (image.read(e, data) == Fault::None) FUZZ_CHECK(data.size() == e.size);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t flags = data[0] & 15;
  std::vector<uint8_t> bytes = SoundDisk(flags);
  uint32_t blocks = static_cast<uint32_t>(bytes.size() / kBlockSize);
  for (size_t i = 1; i + 5 <= size;) {
    uint32_t block = (uint32_t{data[i]} << 8 | data[i + 1]) % blocks;
    size_t offset = (size_t{data[i + 2]} << 8 | data[i + 3]) % kBlockSize;
    size_t length = data[i + 4];
    i += 5;
    length = std::min<size_t>({length, size - i, kBlockSize - offset});
    std::memcpy(bytes.data() + size_t{block} * kBlockSize + offset, data + i, length);
    i += length;
  }
  Image image;
  if (image.load(bytes) != Fault::None) return 0;
  std::set<uint32_t> seen;
  Walk(image, image.root(), seen, 0);
  uint32_t free = 0;
  if (image.freeBlocks(free) == Fault::None) FUZZ_CHECK(free < blocks);

  const std::string written = "written after the damage";
  Image changed = image;
  if (changed.write(changed.root(), "new", written, {}, 0, "") != Fault::None) return 0;
  Image again;
  FUZZ_CHECK(again.load(changed.bytes()) == Fault::None);
  std::optional<Entry> found;
  FUZZ_CHECK(again.find(again.root(), "NEW", found) == Fault::None && found);
  std::string back;
  FUZZ_CHECK(again.read(*found, back) == Fault::None && back == written);
  changed.remove(changed.root(), "new", {});
  return 0;
}

/*
 * Builds a floppy image in memory as 512-byte blocks of big-endian 32-bit words. The constructor
 * lays the root in the middle block and the bitmap right after it; directories and files are then
 * linked into their parent's hash table and their blocks taken out of the bitmap. Blocks with a
 * sum at byte 20 are gathered in summed_, and the sums are worked out only when the whole image is
 * asked for, so fields may still be changed until then.
 */
#include "amiga/hand_disk.h"

#include <cstring>

namespace imagetest {
namespace {

uint8_t upper(uint8_t c, bool international) {
  // Latin-1 small letters lie 0x20 above their capitals, so 0xE4 becomes 0xC4. 0xF7 is the
  // division sign and 0xFF has no Latin-1 capital, so both stay as they are.
  bool latin = international && c >= 0xE0 && c != 0xF7 && c != 0xFF;
  return (c >= 'a' && c <= 'z') || latin ? static_cast<uint8_t>(c - 0x20) : c;
}

}  // namespace

HandDisk::HandDisk(uint32_t blocks, uint8_t flags, const std::string& label)
    : bytes_(size_t{blocks} * 512), count_(blocks), flags_(flags) {
  std::memcpy(bytes_.data(), "DOS", 3);
  bytes_[3] = flags;
  set(root(), 0, 2);
  set(root(), 12, 72);
  set(root(), 0x138, 0xFFFFFFFF);
  set(root(), 0x13C, root() + 1);
  bytes_[size_t{root()} * 512 + 0x1B0] = static_cast<uint8_t>(label.size());
  std::memcpy(&bytes_[size_t{root()} * 512 + 0x1B1], label.data(), label.size());
  set(root(), 0x1FC, 1);
  summed_.push_back(root());
  // Every block free, then the root and the bitmap taken.
  for (uint32_t n = 2; n < blocks; ++n) {
    // Bit 0 stands for block 2, as the boot blocks have no bit. Block 880 is bit 878: word 27, bit
    // 14, in the word at byte 112.
    uint32_t bit = n - 2;
    set(root() + 1, 4 + bit / 32 * 4, get(root() + 1, 4 + bit / 32 * 4) | (1u << (bit % 32)));
  }
  markUsed(root());
  markUsed(root() + 1);
}

uint32_t HandDisk::get(uint32_t block, size_t offset) const {
  const uint8_t* p = &bytes_[size_t{block} * 512 + offset];
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

void HandDisk::set(uint32_t block, size_t offset, uint32_t value) {
  uint8_t* p = &bytes_[size_t{block} * 512 + offset];
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

void HandDisk::markUsed(uint32_t n) {
  uint32_t bit = n - 2;
  set(root() + 1, 4 + bit / 32 * 4, get(root() + 1, 4 + bit / 32 * 4) & ~(1u << (bit % 32)));
}

void HandDisk::header(uint32_t n, uint32_t parent, int32_t secondary, const std::string& name) {
  set(n, 0, 2);
  set(n, 4, n);
  bytes_[size_t{n} * 512 + 0x1B0] = static_cast<uint8_t>(name.size());
  std::memcpy(&bytes_[size_t{n} * 512 + 0x1B1], name.data(), name.size());
  set(n, 0x1F4, parent);
  set(n, 0x1FC, static_cast<uint32_t>(secondary));
  // The directory cache bit also selects international hashing, so flags 5 folds accented letters
  // as flags 2 does.
  bool international = flags_ & 6;
  uint32_t hash = static_cast<uint32_t>(name.size());
  // The hash starts from the length: "c" gives 1 * 13 + 67 = 80, entry 80 % 72 = 8, at byte 56.
  for (unsigned char c : name) hash = (hash * 13 + upper(c, international)) & 0x7FF;
  size_t slot = 24 + (hash % 72) * 4;
  // The new header goes first in its chain.
  set(n, 0x1F0, get(parent, slot));
  set(parent, slot, n);
  markUsed(n);
  summed_.push_back(n);
}

void HandDisk::directory(uint32_t n, uint32_t parent, const std::string& name) { header(n, parent, 2, name); }

// The caller gives exactly as many data blocks as the data fills, since the length of each piece
// is taken from what remains: 600 bytes need two blocks of 488, the second holding 112.
void HandDisk::file(uint32_t n, uint32_t parent, const std::string& name, const std::string& data,
                    const std::vector<uint32_t>& dataBlocks, const std::vector<uint32_t>& extensionBlocks) {
  header(n, parent, -3, name);
  bool ffs = flags_ & 1;
  size_t room = ffs ? 512 : 488;
  set(n, 0x144, static_cast<uint32_t>(data.size()));
  if (!dataBlocks.empty()) set(n, 16, dataBlocks[0]);
  uint32_t holder = n;
  size_t inHolder = 0, nextExtension = 0;
  for (size_t i = 0; i < dataBlocks.size(); ++i) {
    // A header or extension block names 72 data blocks, filled from the last entry down. With 80
    // blocks, the extension is taken at i = 72 and names the other 8; at() throws if too few
    // extension blocks were given.
    if (inHolder == 72) {
      uint32_t x = extensionBlocks.at(nextExtension++);
      set(holder, 0x1F8, x);
      set(x, 0, 16);
      set(x, 4, x);
      set(x, 0x1F4, n);
      set(x, 0x1FC, static_cast<uint32_t>(-3));
      markUsed(x);
      summed_.push_back(x);
      holder = x;
      inHolder = 0;
    }
    set(holder, 24 + (71 - inHolder) * 4, dataBlocks[i]);
    set(holder, 8, static_cast<uint32_t>(++inHolder));
    uint32_t d = dataBlocks[i];
    size_t from = i * room, length = std::min(room, data.size() - from);
    uint8_t* b = &bytes_[size_t{d} * 512];
    markUsed(d);
    // Fast file system data fills the whole block, with no header or sum, so the block must stay
    // out of summed_.
    if (ffs) {
      std::memcpy(b, data.data() + from, length);
      continue;
    }
    set(d, 0, 8);
    set(d, 4, n);
    set(d, 8, static_cast<uint32_t>(i + 1));
    set(d, 12, static_cast<uint32_t>(length));
    set(d, 16, i + 1 < dataBlocks.size() ? dataBlocks[i + 1] : 0);
    std::memcpy(b + 24, data.data() + from, length);
    summed_.push_back(d);
  }
}

void HandDisk::setDate(uint32_t n, uint32_t days, uint32_t minutes, uint32_t ticks) {
  set(n, 0x1A4, days);
  set(n, 0x1A8, minutes);
  set(n, 0x1AC, ticks);
}

void HandDisk::setProtection(uint32_t n, uint32_t bits) { set(n, 0x140, bits); }

void HandDisk::setComment(uint32_t n, const std::string& comment) {
  bytes_[size_t{n} * 512 + 0x148] = static_cast<uint8_t>(comment.size());
  std::memcpy(&bytes_[size_t{n} * 512 + 0x149], comment.data(), comment.size());
}

std::string HandDisk::bytes() {
  auto sum = [&](uint32_t n, size_t at) {
    set(n, at, 0);
    // The field is zeroed before adding, so the stored negative makes the block's 128 words total
    // 0 modulo 2^32, and a second call gives the same bytes.
    uint32_t total = 0;
    for (size_t o = 0; o < 512; o += 4) total += get(n, o);
    set(n, at, 0u - total);
  };
  for (uint32_t n : summed_) sum(n, 20);
  sum(root() + 1, 0);
  return std::string(bytes_.begin(), bytes_.end());
}

}  // namespace imagetest

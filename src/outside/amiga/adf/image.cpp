/*
 * Keeps a whole floppy image in memory and reads and changes the Amiga file system inside it. A
 * successful load sets the bytes, root and flags that the other members rely on; directories and
 * files are then named by block number. Lookups follow a hash chain and check each header through
 * entryAt. Changes test writable first, take or free blocks in the bitmap, edit the chains with
 * link and unlink, and end by sealing the altered blocks. Results are Fault values, and numbers
 * read from the disk are tested before they lead to a block.
 */
#include "outside/amiga/adf/image.h"

#include <algorithm>
#include <cstring>

namespace amiga::adf {
namespace {

constexpr uint32_t kValidBitmap = 0xFFFFFFFF;
constexpr size_t kLongsPerBitmapPage = kBitmapLongs;

// Data block pointers run backwards from the end of the table: pointer 0 lies at 0x134 and pointer
// 71 at 0x018.
size_t tableSlot(int i) { return at::kTable + static_cast<size_t>(kPointerSlots - 1 - i) * 4; }

}  // namespace

// NotDos means the bytes are not such a disk at all, ReadWrite that the root is damaged. The
// members are replaced before the root is checked, so a fault from those checks leaves them
// describing the refused image.
Fault Image::load(std::vector<uint8_t> bytes) {
  if (bytes.size() != size_t{kDoubleDensityBlocks} * kBlockSize && bytes.size() != size_t{kHighDensityBlocks} * kBlockSize)
    return Fault::NotDos;
  // The flags byte has three known bits, so 7 is its highest value. The size test above makes
  // these four bytes present.
  if (std::memcmp(bytes.data(), "DOS", 3) != 0 || bytes[3] > 7) return Fault::NotDos;
  bytes_ = std::move(bytes);
  count_ = static_cast<uint32_t>(bytes_.size() / kBlockSize);
  root_ = count_ / 2;
  flags_ = bytes_[3];
  const uint8_t* r = block(root_);
  if (getLong(r, at::kType) != kTypeHeader || static_cast<int32_t>(getLong(r, at::kSecondaryType)) != kSecondaryRoot)
    return Fault::NotDos;
  // In the root, the long after kHighSeq holds the size of the hash table; only 72 slots are
  // handled here.
  if (!checksumRight(r, at::kChecksum) || getLong(r, at::kHighSeq + 4) != kHashSize) return Fault::ReadWrite;
  return Fault::None;
}

// Returns bytes that load accepts when blocks is one of its two sizes. With 1760 blocks the root
// is block 880 and the bitmap block 881. A label over 30 characters is cut by writeText.
std::vector<uint8_t> Image::blank(uint32_t blocks, bool fastFileSystem, std::string_view label, DiskDate now) {
  std::vector<uint8_t> bytes(size_t{blocks} * kBlockSize, 0);
  uint32_t root = blocks / 2, bitmap = root + 1;
  uint8_t* boot = bytes.data();
  std::memcpy(boot, "DOS", 3);
  boot[3] = fastFileSystem ? kFlagFastFileSystem : 0;
  putLong(boot, 8, root);
  // Comes after the other boot longs, as the sum covers them; bootChecksum leaves out offset 4
  // itself.
  putLong(boot, 4, bootChecksum(boot));

  uint8_t* r = bytes.data() + size_t{root} * kBlockSize;
  putLong(r, at::kType, kTypeHeader);
  putLong(r, at::kHighSeq + 4, kHashSize);
  putLong(r, at::kBitmapFlag, kValidBitmap);
  putLong(r, at::kBitmapPages, bitmap);
  writeDate(r, at::kDays, now);
  writeDate(r, at::kDiskDays, now);
  writeDate(r, at::kCreatedDays, now);
  writeText(r, at::kName, label, kLongestName);
  putLong(r, at::kSecondaryType, static_cast<uint32_t>(kSecondaryRoot));
  setChecksum(r, at::kChecksum);

  uint8_t* map = bytes.data() + size_t{bitmap} * kBlockSize;
  // A set bit means free. The map starts with block 2, as the boot blocks are not in it, and its
  // first long is the checksum: block 2 is bit 0 of the long at offset 4, block 34 bit 0 of the
  // long at offset 8. One map block covers 127 * 32 = 4064 blocks, enough for either disk size.
  for (uint32_t n = 2; n < blocks; ++n) {
    if (n == root || n == bitmap) continue;
    uint32_t bit = n - 2;
    size_t offset = 4 + (bit / 32) * 4;
    putLong(map, offset, getLong(map, offset) | (1u << (bit % 32)));
  }
  setChecksum(map, 0);
  return bytes;
}

std::string Image::label() const {
  std::optional<std::string> name = readText(block(root_), at::kName, kLongestName);
  return name.value_or("");
}

// Accepts a block only if it is a header, names its own number and has a right checksum. The root
// is the exception that keeps 0 as its own number. This catches a chain that points at a data
// block or at a stale copy of another header.
Fault Image::headerBlock(uint32_t n, const uint8_t*& b) const {
  if (!onDisk(n)) return Fault::ReadWrite;
  b = block(n);
  if (getLong(b, at::kType) != kTypeHeader || getLong(b, at::kHeaderKey) != (n == root_ ? 0u : n) ||
      !checksumRight(b, at::kChecksum))
    return Fault::ReadWrite;
  return Fault::None;
}

Fault Image::directoryBlock(uint32_t n) const {
  const uint8_t* b = nullptr;
  if (n == root_) return Fault::None;  // checked when the image was loaded
  if (Fault f = headerBlock(n, b); f != Fault::None) return f;
  if (static_cast<int32_t>(getLong(b, at::kSecondaryType)) != kSecondaryDirectory) return Fault::ReadWrite;
  return Fault::None;
}

// ReadWrite means a damaged header, and a walk has to stop there. NotFound means a sound header of
// another kind, which list and find pass over while still following its chain.
Fault Image::entryAt(uint32_t n, Entry& e) const {
  const uint8_t* b = nullptr;
  if (Fault f = headerBlock(n, b); f != Fault::None) return f;
  int32_t type = static_cast<int32_t>(getLong(b, at::kSecondaryType));
  std::optional<std::string> name = readText(b, at::kName, kLongestName);
  std::optional<std::string> comment = readText(b, at::kComment, kLongestComment);
  if (!name || name->empty() || !comment) return Fault::ReadWrite;
  e = Entry{};
  e.block = n;
  e.name = *name;
  e.comment = *comment;
  e.directory = type == kSecondaryDirectory;
  // A directory has no byte size, so 0 is given whatever its block holds.
  e.size = e.directory ? 0 : getLong(b, at::kByteSize);
  e.date = readDate(b, at::kDays);
  e.protection = getLong(b, at::kProtection);
  // Links and other kinds are no files of ours.
  if (type != kSecondaryDirectory && type != kSecondaryFile) return Fault::NotFound;
  return Fault::None;
}

// Entries come in hash slot order and, within a slot, in chain order, not sorted by name. On a
// fault the entries gathered so far stay in the vector.
Fault Image::list(uint32_t directory, std::vector<Entry>& entries) const {
  entries.clear();
  if (Fault f = directoryBlock(directory); f != Fault::None) return f;
  const uint8_t* d = block(directory);
  // Counts over all slots together, since one entry belongs to one chain only.
  uint32_t steps = 0;
  for (int slot = 0; slot < kHashSize; ++slot) {
    for (uint32_t n = getLong(d, at::kTable + slot * 4); n != 0;) {
      // More links than blocks on the disk can only be a circle.
      if (++steps > count_) return Fault::ReadWrite;
      Entry e;
      Fault f = entryAt(n, e);
      if (f == Fault::ReadWrite) return f;
      if (f == Fault::None) entries.push_back(e);
      n = getLong(block(n), at::kHashChain);
    }
  }
  return Fault::None;
}

// A missing name is no fault: the result is None with found left empty, so callers have to test
// both. Only the chain of the name's own slot is searched, which works because link files an entry
// by the same hash.
Fault Image::find(uint32_t directory, std::string_view name, std::optional<Entry>& found) const {
  found.reset();
  if (Fault f = directoryBlock(directory); f != Fault::None) return f;
  uint32_t steps = 0;
  for (uint32_t n = getLong(block(directory), at::kTable + hashOf(name, international()) * 4); n != 0;) {
    if (++steps > count_) return Fault::ReadWrite;
    Entry e;
    Fault f = entryAt(n, e);
    if (f == Fault::ReadWrite) return f;
    if (f == Fault::None && sameName(e.name, name, international())) {
      found = e;
      return Fault::None;
    }
    n = getLong(block(n), at::kHashChain);
  }
  return Fault::None;
}

// Lists the file's data blocks in reading order. The header holds up to 72 pointers and each
// extension up to 72 more. The file size, not the pointer counts, decides when the list is
// complete. Extension numbers are added to the given vector without clearing it.
Fault Image::dataBlocks(const Entry& file, std::vector<uint32_t>& data, std::vector<uint32_t>* extensions) const {
  data.clear();
  // Rounds up: with 488 bytes a block, 488 bytes need one block and 489 need two. An empty file
  // needs none and skips the loop.
  size_t needed = (size_t{file.size} + dataBytes() - 1) / dataBytes();
  if (needed > count_) return Fault::ReadWrite;
  uint32_t current = file.block;
  uint32_t steps = 0;
  while (data.size() < needed) {
    const uint8_t* b = block(current);
    uint32_t used = getLong(b, at::kHighSeq);
    if (used > kPointerSlots) return Fault::ReadWrite;
    for (uint32_t i = 0; i < used && data.size() < needed; ++i) {
      uint32_t n = getLong(b, tableSlot(static_cast<int>(i)));
      if (!onDisk(n)) return Fault::ReadWrite;
      data.push_back(n);
    }
    if (data.size() == needed) break;
    uint32_t next = getLong(b, at::kExtension);
    // The step limit ends a circle of extensions that hold no pointers, which would otherwise
    // never add to the list.
    if (!onDisk(next) || ++steps > count_) return Fault::ReadWrite;
    const uint8_t* x = block(next);
    // An extension has to name itself and the file's header, so one that belongs to another file
    // is refused.
    if (getLong(x, at::kType) != kTypeList || getLong(x, at::kHeaderKey) != next ||
        getLong(x, at::kParent) != file.block || !checksumRight(x, at::kChecksum))
      return Fault::ReadWrite;
    if (extensions) extensions->push_back(next);
    current = next;
  }
  return Fault::None;
}

// On a fault in a later block, data keeps the part read before it; callers have to go by the
// result.
Fault Image::read(const Entry& file, std::string& data) const {
  data.clear();
  if (file.directory) return Fault::NotFound;
  std::vector<uint32_t> blocks;
  if (Fault f = dataBlocks(file, blocks, nullptr); f != Fault::None) return f;
  data.reserve(file.size);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const uint8_t* b = block(blocks[i]);
    // Full blocks except for the last, which gives only what is left of the file size.
    size_t want = std::min<size_t>(dataBytes(), file.size - data.size());
    // Fast file system data blocks are pure payload, with no header or checksum to test.
    if (fastFileSystem()) {
      data.append(reinterpret_cast<const char*>(b), want);
      continue;
    }
    uint32_t used = getLong(b, at::kDataSize);
    // An OFS data block names its file's header and its place in the file, counted from 1. Its
    // byte count must agree with the file size, which also keeps the append below inside the
    // payload.
    if (getLong(b, at::kType) != kTypeData || getLong(b, at::kHeaderKey) != file.block ||
        getLong(b, at::kHighSeq) != i + 1 || used != want || !checksumRight(b, at::kChecksum))
      return Fault::ReadWrite;
    data.append(reinterpret_cast<const char*>(b + at::kOfsData), used);
  }
  return Fault::None;
}

Fault Image::bitmapBlocks(std::vector<uint32_t>& pages) const {
  pages.clear();
  const uint8_t* r = block(root_);
  // Blocks 0 and 1 are not in the map, and one page covers 4064 blocks. Rounded up, 1758 and 3518
  // mapped blocks both need one page.
  size_t needed = (count_ - 2 + kLongsPerBitmapPage * 32 - 1) / (kLongsPerBitmapPage * 32);
  for (size_t i = 0; i < needed; ++i) {
    uint32_t n = getLong(r, at::kBitmapPages + i * 4);
    if (!onDisk(n) || !checksumRight(block(n), 0)) return Fault::ReadWrite;
    pages.push_back(n);
  }
  return Fault::None;
}

// n must be 2 or more, since n - 2 is unsigned and would wrap. The pages come from bitmapBlocks,
// which has checked them.
bool Image::isFree(const std::vector<uint32_t>& pages, uint32_t n) const {
  uint32_t bit = n - 2;
  const uint8_t* map = block(pages[bit / (kLongsPerBitmapPage * 32)]);
  uint32_t inPage = bit % (kLongsPerBitmapPage * 32);
  return getLong(map, 4 + (inPage / 32) * 4) & (1u << (inPage % 32));
}

void Image::setFree(const std::vector<uint32_t>& pages, uint32_t n, bool free) {
  uint32_t bit = n - 2;
  uint32_t page = pages[bit / (kLongsPerBitmapPage * 32)];
  uint8_t* map = block(page);
  uint32_t inPage = bit % (kLongsPerBitmapPage * 32);
  size_t offset = 4 + (inPage / 32) * 4;
  uint32_t value = getLong(map, offset);
  value = free ? value | (1u << (inPage % 32)) : value & ~(1u << (inPage % 32));
  putLong(map, offset, value);
  // The map's checksum is its first long. It is renewed at each change, as bitmapBlocks refuses a
  // page whose sum is wrong.
  setChecksum(map, 0);
}

Fault Image::freeBlocks(uint32_t& count) const {
  count = 0;
  std::vector<uint32_t> pages;
  if (Fault f = bitmapBlocks(pages); f != Fault::None) return f;
  for (uint32_t n = 2; n < count_; ++n)
    if (isFree(pages, n)) ++count;
  return Fault::None;
}

// Hands out blocks filled with zeros, and callers count on that: makeDirectory writes no hash
// table because the zeros already form an empty one. Bits change only after enough blocks are
// found, so DiskFull leaves the disk as it was.
Fault Image::allocate(uint32_t count, std::vector<uint32_t>& blocks) {
  blocks.clear();
  std::vector<uint32_t> pages;
  if (Fault f = bitmapBlocks(pages); f != Fault::None) return f;
  // From the root outwards to the end of the disk, then from its start, as
  // the disk's own file system fills a floppy.
  for (uint32_t k = 0; k < count_ - 2 && blocks.size() < count; ++k) {
    // With 1760 blocks, k from 0 to 879 gives 880 to 1759, then k = 880 gives block 2 and k = 1757
    // gives 879. Each mapped block is looked at once; the root and the bitmap are passed over
    // because their bits say used.
    uint32_t n = root_ + k < count_ ? root_ + k : root_ + k - count_ + 2;
    if (isFree(pages, n)) blocks.push_back(n);
  }
  if (blocks.size() < count) return Fault::DiskFull;
  for (uint32_t n : blocks) {
    setFree(pages, n, false);
    std::memset(block(n), 0, kBlockSize);
  }
  return Fault::None;
}

// Called before any change. Disks with a directory cache are refused, as link and unlink keep up
// only the hash chains. A bitmap not marked valid cannot be relied on to tell free blocks from
// used ones.
Fault Image::writable() const {
  if (dirCache()) return Fault::NotWritable;
  if (getLong(block(root_), at::kBitmapFlag) != kValidBitmap) return Fault::ReadWrite;
  return Fault::None;
}

// Stamps the changed directory and the root's two dates. If the directory is the root, the first
// write has already set its kDays.
void Image::touch(uint32_t directory, DiskDate date) {
  writeDate(block(directory), at::kDays, date);
  seal(directory);
  if (directory != root_) {
    writeDate(block(root_), at::kDays, date);
  }
  writeDate(block(root_), at::kDiskDays, date);
  seal(root_);
}

// Gathers every block number before changing a bit, so a fault on the way leaves the bitmap
// untouched. The blocks keep their contents, which lets unlink still read the entry's hash chain
// afterwards.
Fault Image::release(const Entry& e) {
  std::vector<uint32_t> pages;
  if (Fault f = bitmapBlocks(pages); f != Fault::None) return f;
  std::vector<uint32_t> blocks{e.block}, extensions;
  if (!e.directory) {
    std::vector<uint32_t> data;
    if (Fault f = dataBlocks(e, data, &extensions); f != Fault::None) return f;
    blocks.insert(blocks.end(), data.begin(), data.end());
    blocks.insert(blocks.end(), extensions.begin(), extensions.end());
  }
  for (uint32_t n : blocks) setFree(pages, n, true);
  return Fault::None;
}

// Takes an entry out of its chain but frees nothing. e.name has to be the name the entry is filed
// under, as it selects the slot. The entry's own chain long stays as it was, so a rename must
// unlink before link overwrites it.
Fault Image::unlink(uint32_t directory, const Entry& e) {
  size_t slot = at::kTable + static_cast<size_t>(hashOf(e.name, international())) * 4;
  uint32_t previous = 0;
  uint32_t steps = 0;
  for (uint32_t n = getLong(block(directory), slot); n != 0; n = getLong(block(n), at::kHashChain)) {
    if (!onDisk(n) || ++steps > count_) return Fault::ReadWrite;
    if (n != e.block) {
      previous = n;
      continue;
    }
    uint32_t next = getLong(block(n), at::kHashChain);
    if (previous) {
      putLong(block(previous), at::kHashChain, next);
      seal(previous);
    } else {
      putLong(block(directory), slot, next);
      seal(directory);
    }
    return Fault::None;
  }
  // The entry was not in the chain its name leads to, so directory and name do not agree.
  return Fault::ReadWrite;
}

// Does not look for duplicates; callers have done so with find. It also seals the entry, so its
// other fields must be filled in before the call.
void Image::link(uint32_t directory, uint32_t entry, std::string_view name) {
  // Each chain is kept in block order.
  size_t slot = at::kTable + static_cast<size_t>(hashOf(name, international())) * 4;
  uint32_t previous = 0, next = getLong(block(directory), slot);
  // In a chain of 885 and 900, entry 890 stops with previous 885 and next 900. An empty slot or a
  // lower number than the first puts the entry straight into the directory's table.
  for (uint32_t steps = 0; next != 0 && next < entry && onDisk(next) && steps < count_; ++steps) {
    previous = next;
    next = getLong(block(next), at::kHashChain);
  }
  putLong(block(entry), at::kHashChain, next);
  putLong(block(entry), at::kParent, directory);
  seal(entry);
  if (previous) {
    putLong(block(previous), at::kHashChain, entry);
    seal(previous);
  } else {
    putLong(block(directory), slot, entry);
    seal(directory);
  }
}

// Creates a file or replaces one of the same name; a directory of that name gives Exists. The
// order is to release the old file, allocate, fill data blocks, fill header and extensions, then
// link and touch.
Fault Image::write(uint32_t directory, std::string_view name, std::string_view data, DiskDate date,
                   uint32_t protection, std::string_view comment) {
  if (Fault f = writable(); f != Fault::None) return f;
  if (name.empty() || name.size() > kLongestName || comment.size() > kLongestComment) return Fault::BadName;
  std::optional<Entry> old;
  if (Fault f = find(directory, name, old); f != Fault::None) return f;
  if (old && old->directory) return Fault::Exists;
  // The old blocks are freed before allocate runs, so the new contents can take their place on a
  // nearly full disk.
  if (old) {
    if (Fault f = release(*old); f != Fault::None) return f;
    if (Fault f = unlink(directory, *old); f != Fault::None) return f;
  }
  uint32_t dataCount = static_cast<uint32_t>((data.size() + dataBytes() - 1) / dataBytes());
  // The header serves 72 blocks by itself: 72 data blocks need no extension, 73 need one and 145
  // need two.
  uint32_t extensionCount = dataCount > kPointerSlots ? (dataCount - 1) / kPointerSlots : 0;
  if (data.size() > 0xFFFFFFFFu) return Fault::DiskFull;
  std::vector<uint32_t> blocks;
  if (Fault f = allocate(1 + dataCount + extensionCount, blocks); f != Fault::None) return f;
  // The blocks are shared out in the order found: the header first, then the data, then the
  // extensions.
  uint32_t header = blocks[0];
  std::vector<uint32_t> dataList(blocks.begin() + 1, blocks.begin() + 1 + dataCount);
  std::vector<uint32_t> extensions(blocks.begin() + 1 + dataCount, blocks.end());

  for (uint32_t i = 0; i < dataCount; ++i) {
    uint8_t* b = block(dataList[i]);
    std::string_view piece = data.substr(size_t{i} * dataBytes(), dataBytes());
    if (fastFileSystem()) {
      std::memcpy(b, piece.data(), piece.size());
      continue;
    }
    putLong(b, at::kType, kTypeData);
    putLong(b, at::kHeaderKey, header);
    putLong(b, at::kHighSeq, i + 1);
    putLong(b, at::kDataSize, static_cast<uint32_t>(piece.size()));
    // OFS data blocks are also chained to each other; 0 marks the last.
    putLong(b, at::kFirstData, i + 1 < dataCount ? dataList[i + 1] : 0);
    std::memcpy(b + at::kOfsData, piece.data(), piece.size());
    seal(dataList[i]);
  }
  // The header names the first 72 data blocks, each extension the next 72.
  std::vector<uint32_t> holders{header};
  holders.insert(holders.end(), extensions.begin(), extensions.end());
  for (size_t h = 0; h < holders.size(); ++h) {
    uint8_t* b = block(holders[h]);
    size_t first = h * kPointerSlots;
    // With 73 data blocks the header takes 72 and the extension 1. An empty file has only a
    // header, with 0 pointers.
    size_t used = std::min<size_t>(kPointerSlots, dataCount - first);
    putLong(b, at::kType, h == 0 ? kTypeHeader : kTypeList);
    putLong(b, at::kHeaderKey, holders[h]);
    putLong(b, at::kHighSeq, static_cast<uint32_t>(used));
    for (size_t i = 0; i < used; ++i) putLong(b, tableSlot(static_cast<int>(i)), dataList[first + i]);
    putLong(b, at::kExtension, h + 1 < holders.size() ? holders[h + 1] : 0);
    putLong(b, at::kSecondaryType, static_cast<uint32_t>(kSecondaryFile));
    // Extensions are complete here and sealed at once. The header still lacks its name, size and
    // dates, and gets its parent and its seal from link.
    if (h > 0) {
      putLong(b, at::kParent, header);
      seal(holders[h]);
    }
  }
  uint8_t* b = block(header);
  putLong(b, at::kFirstData, dataCount ? dataList[0] : 0);
  putLong(b, at::kProtection, protection);
  putLong(b, at::kByteSize, static_cast<uint32_t>(data.size()));
  writeText(b, at::kComment, comment, kLongestComment);
  writeDate(b, at::kDays, date);
  writeText(b, at::kName, name, kLongestName);
  link(directory, header, name);
  touch(directory, date);
  return Fault::None;
}

// The new block needs no table, since allocate has zeroed it. link adds the parent and seals it;
// touch then dates the directory that holds it.
Fault Image::makeDirectory(uint32_t directory, std::string_view name, DiskDate date) {
  if (Fault f = writable(); f != Fault::None) return f;
  if (name.empty() || name.size() > kLongestName) return Fault::BadName;
  std::optional<Entry> old;
  if (Fault f = find(directory, name, old); f != Fault::None) return f;
  if (old) return Fault::Exists;
  std::vector<uint32_t> blocks;
  if (Fault f = allocate(1, blocks); f != Fault::None) return f;
  uint8_t* b = block(blocks[0]);
  putLong(b, at::kType, kTypeHeader);
  putLong(b, at::kHeaderKey, blocks[0]);
  writeDate(b, at::kDays, date);
  writeText(b, at::kName, name, kLongestName);
  putLong(b, at::kSecondaryType, static_cast<uint32_t>(kSecondaryDirectory));
  link(directory, blocks[0], name);
  touch(directory, date);
  return Fault::None;
}

// A directory goes only when all 72 of its slots are empty. date is stamped on the directory the
// entry was in.
Fault Image::remove(uint32_t directory, std::string_view name, DiskDate date) {
  if (Fault f = writable(); f != Fault::None) return f;
  std::optional<Entry> e;
  if (Fault f = find(directory, name, e); f != Fault::None) return f;
  if (!e) return Fault::NotFound;
  if (e->directory) {
    const uint8_t* d = block(e->block);
    for (int slot = 0; slot < kHashSize; ++slot)
      if (getLong(d, at::kTable + slot * 4) != 0) return Fault::NotEmpty;
  }
  if (Fault f = release(*e); f != Fault::None) return f;
  if (Fault f = unlink(directory, *e); f != Fault::None) return f;
  touch(directory, date);
  return Fault::None;
}

// Moves the header to another chain without touching the data blocks, whose references are to the
// header's number, which stays the same. No dates are changed.
Fault Image::rename(uint32_t fromDirectory, std::string_view name, uint32_t toDirectory, std::string_view newName) {
  if (Fault f = writable(); f != Fault::None) return f;
  if (newName.empty() || newName.size() > kLongestName) return Fault::BadName;
  std::optional<Entry> e, taken;
  if (Fault f = find(fromDirectory, name, e); f != Fault::None) return f;
  if (!e) return Fault::NotFound;
  if (Fault f = find(toDirectory, newName, taken); f != Fault::None) return f;
  // Finding the entry itself is allowed, so a change of case alone, such as letters to Letters,
  // works.
  if (taken && taken->block != e->block) return Fault::Exists;
  if (Fault f = directoryBlock(toDirectory); f != Fault::None) return f;
  // A directory cannot move into itself or below itself.
  uint32_t up = toDirectory;
  // Climbs the parents from the target to the root; meeting the moved entry means the target lies
  // in it. The step limit ends a circle of parents.
  for (uint32_t steps = 0; up != root_; ++steps) {
    if (up == e->block) return Fault::Exists;
    if (steps > count_ || !onDisk(up)) return Fault::ReadWrite;
    up = getLong(block(up), at::kParent);
  }
  if (Fault f = unlink(fromDirectory, *e); f != Fault::None) return f;
  // The name is written before link, which seals the block, and link gets the same name to choose
  // the slot.
  writeText(block(e->block), at::kName, newName, kLongestName);
  link(toDirectory, e->block, newName);
  return Fault::None;
}

}  // namespace amiga::adf

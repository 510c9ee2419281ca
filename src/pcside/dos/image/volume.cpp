// Opening a volume, its directories and its label.
#include "pcside/dos/image/volume.h"

#include <cstring>

#include "pcside/dos/dos.h"

namespace pcside::dos::image {
namespace {

constexpr uint32_t kEntryBytes = 32;

}  // namespace

// The order matters: the boot sector gives the layout, and the layout tells how far the file may
// be used and where the FAT lies. A FAT that cannot be read is reported as a general failure, like
// a boot sector that does not parse; other errors pass through.
int Volume::open(const std::string& path, bool readOnly) {
  if (int err = file_.open(path, readOnly)) return err;
  auto bpb = parseBootSector(file_.bootSector(), file_.volumeBytes());
  if (!bpb) return kGeneralFailure;
  bpb_ = *bpb;
  layout_ = layoutOf(bpb_);
  file_.limit(layout_.volumeBytes);
  if (int err = fat_.load(file_, layout_, bpb_.fatCount)) return err == kReadFault ? kGeneralFailure : err;
  nextFree_ = 2;
  return kOk;
}

// The root is one fixed range, so 224 entries give a single range of 7168 bytes. Another directory
// gives one range per cluster in chain order, and these need not be neighbours on disk.
int Volume::regions(DirCluster dir, std::vector<std::pair<uint64_t, uint32_t>>& ranges) {
  ranges.clear();
  if (dir == kRoot) {
    ranges.emplace_back(layout_.rootOffset, layout_.rootEntries * kEntryBytes);
    return kOk;
  }
  std::vector<uint32_t> clusters;
  if (int err = fat_.chain(dir, clusters)) return err;
  for (uint32_t c : clusters) ranges.emplace_back(layout_.clusterOffset(c), layout_.clusterBytes);
  return kOk;
}

// Every live entry of a directory with the long-name entries before it; the
// label is kept too (list and labelEntry sort them out).
int Volume::scan(DirCluster dir, std::vector<Located>& all, bool stopAtEnd) {
  all.clear();
  std::vector<std::pair<uint64_t, uint32_t>> ranges;
  if (int err = regions(dir, ranges)) return err;
  // Declared outside the loop over ranges, so long-name entries at the end of one cluster still go
  // with the short entry that opens the next.
  std::vector<uint64_t> longNames;
  std::vector<uint8_t> buffer;
  for (auto [offset, bytes] : ranges) {
    buffer.resize(bytes);
    if (file_.read(offset, buffer.data(), bytes)) return kGeneralFailure;
    for (uint32_t at = 0; at + kEntryBytes <= bytes; at += kEntryBytes) {
      DirEntry e;
      std::memcpy(e.raw.data(), buffer.data() + at, kEntryBytes);
      if (e.isEnd()) {
        if (stopAtEnd) return kOk;
        // Long-name entries belong to the live entry right behind them. An end or deleted entry
        // breaks the run, so those collected so far are dropped.
        longNames.clear();
        continue;
      }
      if (e.isDeleted()) {
        longNames.clear();
        continue;
      }
      if (e.isLongName()) {
        longNames.push_back(offset + at);
        continue;
      }
      all.push_back(Located{e, offset + at, std::move(longNames)});
      // A moved-from vector has no promised content, so it is cleared before it collects again.
      longNames.clear();
    }
  }
  return kOk;
}

int Volume::list(DirCluster dir, std::vector<Located>& entries) {
  if (int err = scan(dir, entries, true)) return err;
  std::erase_if(entries, [](const Located& l) { return l.entry.isLabel(); });
  return kOk;
}

int Volume::find(DirCluster dir, const names::Fcb& name, Located& found) {
  std::vector<Located> entries;
  if (int err = list(dir, entries)) return err;
  for (Located& l : entries) {
    if (l.entry.fcb() != name) continue;
    found = std::move(l);
    return kOk;
  }
  return kFileNotFound;
}

// Finding no label is not an error: the call succeeds and leaves the optional empty. With several
// labels the first on disk counts.
int Volume::labelEntry(std::optional<Located>& label) {
  label.reset();
  std::vector<Located> entries;
  if (int err = scan(kRoot, entries, true)) return err;
  for (Located& l : entries)
    if (l.entry.isLabel()) {
      label = std::move(l);
      return kOk;
    }
  return kOk;
}

// The first slot whose first byte is 0 or the deleted mark is reused, so a new entry may come
// before older ones. On success the offset is where the entry now lies, which callers need for
// later updates.
int Volume::addEntry(DirCluster dir, const DirEntry& entry, uint64_t& offset) {
  std::vector<std::pair<uint64_t, uint32_t>> ranges;
  if (int err = regions(dir, ranges)) return err;
  std::vector<uint8_t> buffer;
  for (auto [start, bytes] : ranges) {
    buffer.resize(bytes);
    if (file_.read(start, buffer.data(), bytes)) return kGeneralFailure;
    for (uint32_t at = 0; at + kEntryBytes <= bytes; at += kEntryBytes) {
      uint8_t first = buffer[at];
      if (first != 0 && first != kDeletedMark) continue;
      offset = start + at;
      return writeEntry(offset, entry);
    }
  }
  if (dir == kRoot) return kAccessDenied;  // the root has a fixed size
  uint32_t last = 0;
  {
    std::vector<uint32_t> clusters;
    if (int err = fat_.chain(dir, clusters)) return err;
    last = clusters.back();
  }
  uint32_t added = 0;
  // The new cluster comes zeroed, so the slots behind the entry read as the end of the directory.
  if (int err = allocateCluster(last, added)) return err;
  offset = layout_.clusterOffset(added);
  return writeEntry(offset, entry);
}

int Volume::writeEntry(uint64_t offset, const DirEntry& entry) {
  return file_.write(offset, entry.raw.data(), entry.raw.size());
}

// Only the first byte of each entry changes. The short entry goes last, so a failure among the
// long-name entries leaves the file itself in the directory.
int Volume::removeEntry(const Located& located) {
  for (uint64_t offset : located.longNameOffsets)
    if (int err = file_.write(offset, &kDeletedMark, 1)) return err;
  return file_.write(located.offset, &kDeletedMark, 1);
}

// An empty label is written as NO NAME, the usual filler. The text is padded or cut to exactly
// eleven bytes: DATA is followed by seven blanks, and nothing behind the field is touched.
int Volume::writeBootLabel(const std::string& label) {
  uint8_t sector[kBootSectorBytes];
  if (int err = file_.read(0, sector, sizeof sector)) return err;
  if (sector[38] != 0x29) return kOk;  // an older disk keeps its label in the root only
  std::string text = label.empty() ? "NO NAME" : label;
  text.resize(11, ' ');
  return file_.write(43, text.data(), 11);
}

}  // namespace pcside::dos::image

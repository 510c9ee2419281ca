// A FAT12/FAT16 volume in an image file: its directories, its files' data
// and its allocation. Everything that is read is checked against the
// volume's bounds first; a damaged disk gives 31 (general failure), never
// a read outside it.
//
// Every change is written through to the image as it is made, in an order
// that leaves a consistent disk should the host fail half way: data
// clusters, then the FAT (all its copies), then the directory entry. Space
// is given back the other way round: the entry first, then the FAT.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pcside/dos/image/boot_sector.h"
#include "pcside/dos/image/dir_entry.h"
#include "pcside/dos/image/fat_table.h"
#include "pcside/dos/image/image_file.h"

namespace pcside::dos::image {

// A directory by its first cluster; 0 is the root.
using DirCluster = uint32_t;
constexpr DirCluster kRoot = 0;

// What an open file of the volume needs to reach its data and its entry.
struct FileRef {
  uint64_t entryOffset = 0;
  uint32_t firstCluster = 0;
  uint32_t size = 0;
};

class Volume {
 public:
  // Errors: 21 (no such file), 31 (not a FAT12/FAT16 volume).
  int open(const std::string& path, bool readOnly);

  const Bpb& bpb() const { return bpb_; }
  const Layout& layout() const { return layout_; }
  const FatTable& fat() const { return fat_; }
  FatTable& fat() { return fat_; }
  ImageFile& file() { return file_; }
  bool readOnly() const { return file_.readOnly(); }

  // The entries of a directory in disk order, "." and ".." included, the
  // label, long names, deleted entries and the end left out.
  int list(DirCluster dir, std::vector<Located>& entries);
  // The entry of a name (FCB form) in a directory: 0, 2 or a disk error.
  int find(DirCluster dir, const names::Fcb& name, Located& found);
  // The volume label's entry in the root, if there is one.
  int labelEntry(std::optional<Located>& label);

  // Puts a new entry in a directory, growing a sub-directory by a cluster
  // when it is full. 5 when the root is full, 0 with the entry's offset.
  int addEntry(DirCluster dir, const DirEntry& entry, uint64_t& offset);
  int writeEntry(uint64_t offset, const DirEntry& entry);
  // Marks the entry and its long-name entries deleted.
  int removeEntry(const Located& located);

  // File data. read stops at the file's size; write grows the file and
  // gives a short count when the disk is full; truncate cuts it.
  int read(const FileRef& file, uint64_t position, void* buffer, size_t count, size_t& done);
  int write(FileRef& file, uint64_t position, const void* buffer, size_t count, size_t& done);
  int truncate(FileRef& file, uint32_t size);
  // Gives back a chain's clusters (after its entry is gone).
  int freeChain(uint32_t first);
  // A new, zeroed cluster at the end of a chain (0: a chain of its own).
  int allocateCluster(uint32_t after, uint32_t& cluster);

  uint32_t freeClusters() const { return fat_.freeCount(); }

  // Rewrites the boot sector's copy of the label.
  int writeBootLabel(const std::string& label);

 private:
  // The byte ranges a directory's entries lie in.
  int regions(DirCluster dir, std::vector<std::pair<uint64_t, uint32_t>>& ranges);
  int scan(DirCluster dir, std::vector<Located>& all, bool stopAtEnd);
  int fileClusters(const FileRef& file, std::vector<uint32_t>& clusters);
  // Writes the file's first cluster and size into its entry.
  int storeRef(const FileRef& file);

  ImageFile file_;
  Bpb bpb_;
  Layout layout_;
  FatTable fat_;
  uint32_t nextFree_ = 2;
};

}  // namespace pcside::dos::image

/*
 * Checks a FAT volume by comparing its directory tree with its cluster chains. walkDirectory goes
 * down from the root, follows each entry's chain and enters its clusters in the owner table of
 * Walk; recoverLost then treats clusters in use without an owner as lost. It needs that table
 * complete, so it is left out when a directory could not be read. With fix set, repairs are made
 * along the way and the FAT is flushed at the end.
 */
#include "outside/disk/disk_check.h"

#include <cstdio>
#include <functional>

#include "pcside/dos/dos.h"

namespace disk {
namespace {

namespace image = pcside::dos::image;

struct Walk {
  image::Volume& volume;
  bool fix;
  CheckResult& result;
  std::vector<std::string> owner;  // by cluster: who holds it ("" nobody)
};

// Rounds up: with 1024-byte clusters 0 bytes need 0, 1024 need 1 and 1025 need 2.
uint64_t clustersFor(uint64_t bytes, uint32_t cb) { return (bytes + cb - 1) / cb; }

// The clusters of a chain up to the first bad link; whether it was whole.
bool followChain(const image::FatTable& fat, uint32_t first, std::vector<uint32_t>& out) {
  out.clear();
  uint32_t c = first;
  // The size bound ends a chain that runs in a circle, since a whole one cannot hold more clusters
  // than the volume has.
  while (fat.isData(c) && out.size() <= fat.lastCluster()) {
    out.push_back(c);
    uint32_t next = fat.get(c);
    if (fat.isEnd(next)) return true;
    c = next;
  }
  return false;
}

// The first path to reach a cluster stays its owner; a later one gets a message for each shared
// cluster. The FAT itself is not changed here.
void claim(Walk& w, const std::string& path, const std::vector<uint32_t>& chain) {
  for (uint32_t c : chain) {
    if (w.owner[c].empty()) {
      w.owner[c] = path;
      continue;
    }
    w.result.messages.push_back(path);
    w.result.messages.push_back("   Is cross linked on allocation unit " + std::to_string(c));
  }
}

// Leaves the first keep clusters and frees the rest: chain 5, 6, 7 with keep 1 makes 5 the end and
// sets 6 and 7 to 0. With keep equal to the length it only marks the last cluster as the end,
// which is how a bad link is mended.
void cutChain(Walk& w, const std::vector<uint32_t>& chain, size_t keep) {
  image::FatTable& fat = w.volume.fat();
  if (keep > 0) fat.set(chain[keep - 1], fat.endOfChain());
  for (size_t i = keep; i < chain.size(); ++i)
    if (fat.get(chain[i]) != 0) fat.set(chain[i], 0);
}

void walkDirectory(Walk& w, image::DirCluster dir, const std::string& path, int depth) {
  std::vector<image::Located> entries;
  // Either case marks the whole result as damaged, and the callers further up go no deeper on this
  // branch. The depth limit also stops directories that lead back into themselves.
  if (depth > 32 || w.volume.list(dir, entries)) {
    w.result.damaged = true;
    return;
  }
  const uint32_t cb = w.volume.layout().clusterBytes;
  for (image::Located& l : entries) {
    image::DirEntry& e = l.entry;
    if (e.isDot()) continue;
    std::string name = path + pcside::dos::names::fcbText(e.fcb());
    std::vector<uint32_t> chain;
    // First cluster 0 means that nothing is allocated, which is in order and leaves the chain
    // empty.
    bool whole = e.firstCluster() == 0 || followChain(w.volume.fat(), e.firstCluster(), chain);
    if (!whole) {
      w.result.messages.push_back(name);
      w.result.messages.push_back("   Has invalid allocation unit, file truncated");
      if (w.fix) {
        if (chain.empty()) e.setFirstCluster(0);
        else cutChain(w, chain, chain.size());
      }
    }
    // Done before the size is compared, so surplus clusters belong to this entry and are not
    // reported as lost as well.
    claim(w, name, chain);
    if (e.isDirectory()) {
      ++w.result.figures.directories;
      w.result.figures.directoryBytes += uint64_t{chain.size()} * cb;
      if (!chain.empty()) walkDirectory(w, e.firstCluster(), name + "\\", depth + 1);
      continue;
    }
    uint64_t need = clustersFor(e.size(), cb);
    // With 1024-byte clusters a size of 5000 needs 5: a chain of 7 is cut to 5, while a chain of 3
    // lowers the size to 3072.
    if (need != chain.size()) {
      w.result.messages.push_back(name);
      w.result.messages.push_back("   Allocation error, size adjusted");
      if (w.fix) {
        // A longer chain is cut to the size; a shorter one sets the size.
        if (need < chain.size()) cutChain(w, chain, static_cast<size_t>(need));
        else e.setSize(static_cast<uint32_t>(chain.size() * cb));
        // Keeps the figures below in step with what is left on the disk.
        if (need < chain.size()) chain.resize(static_cast<size_t>(need));
      }
    }
    if (w.fix) w.volume.writeEntry(l.offset, e);
    uint64_t bytes = uint64_t{chain.size()} * cb;
    if (e.attribute() & (pcside::dos::kHidden | pcside::dos::kSystem)) {
      ++w.result.figures.hiddenFiles;
      w.result.figures.hiddenBytes += bytes;
    } else {
      ++w.result.figures.userFiles;
      w.result.figures.userBytes += bytes;
    }
  }
}

// Finds the heads of lost chains in two rounds: the first marks each lost cluster that another
// lost one points to, the second starts a chain at those left unmarked. If 10 leads to 11 and 11
// to 12, only 10 is a head, and three clusters make one chain.
void recoverLost(Walk& w, bool keepLost) {
  image::FatTable& fat = w.volume.fat();
  const uint32_t last = fat.lastCluster();
  std::vector<bool> pointedAt(last + 1, false);
  for (uint32_t c = 2; c <= last; ++c) {
    uint32_t v = fat.get(c);
    // Free clusters and those marked bad are not lost, though nobody owns them.
    if (w.owner[c].empty() && v != 0 && !fat.isBad(v)) {
      ++w.result.lostClusters;
      if (fat.isData(v) && w.owner[v].empty()) pointedAt[v] = true;
    }
  }
  int number = 0;
  for (uint32_t c = 2; c <= last; ++c) {
    uint32_t v = fat.get(c);
    if (!w.owner[c].empty() || v == 0 || fat.isBad(v) || pointedAt[c]) continue;
    ++w.result.lostChains;
    // Without fix the chains are only counted.
    if (!w.fix) continue;
    std::vector<uint32_t> chain;
    followChain(fat, c, chain);
    for (uint32_t k : chain) w.owner[k] = "lost";
    if (!keepLost) {
      cutChain(w, chain, 0);
      continue;
    }
    char name[16];
    // The remainder keeps the number at four digits, so the name fills exactly the eight places
    // copied below; the first is FILE0000.
    std::snprintf(name, sizeof name, "FILE%04d", number++ % 10000);
    pcside::dos::names::Fcb fcb;
    // An FCB name is eight places and an extension of three, padded with blanks and without a dot.
    fcb.fill(' ');
    std::copy(name, name + 8, fcb.begin());
    std::copy_n("CHK", 3, fcb.begin() + 8);
    image::DirEntry e = image::DirEntry::make(fcb, pcside::dos::kArchive, 0, 0);
    e.stampNow();  // a recovered file is made now
    e.setFirstCluster(c);
    // The true length is unknown, so the file gets all the bytes of its clusters: 3 of 1024 make
    // 3072.
    e.setSize(static_cast<uint32_t>(chain.size() * w.volume.layout().clusterBytes));
    uint64_t offset = 0;
    w.volume.addEntry(image::kRoot, e, offset);
  }
}

}  // namespace

CheckResult checkVolume(image::Volume& volume, char driveLetter, bool fix, bool keepLost) {
  CheckResult result;
  // The table is indexed by cluster number, hence one place more than the last number. Walk refers
  // to result, so both steps write straight into what is returned.
  Walk w{volume, fix, result, std::vector<std::string>(volume.fat().lastCluster() + 1)};
  walkDirectory(w, image::kRoot, std::string(1, driveLetter) + ":\\", 0);
  if (!result.damaged) recoverLost(w, keepLost);
  if (fix) volume.fat().flush(volume.file());
  return result;
}

}  // namespace disk

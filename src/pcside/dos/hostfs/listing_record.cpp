// A listing as bytes: a header (the folder's stamp, what the listing has
// seen, the folder's paths, the number of entries), then each entry in
// host-name order as its FCB name, its flags, its host name's length and
// the host name.
#include <cstring>

#include "pcside/dos/hostfs/folder_listing.h"

namespace pcside::dos::hostfs {
namespace {

struct Header {
  FolderKey key;
  int64_t mtimeSeconds, mtimeNanoseconds, ctimeSeconds, ctimeNanoseconds;
  uint32_t changes;
  uint32_t count;
  uint16_t hostDirLength, rootRealLength;
  uint8_t settled;
};

constexpr uint8_t kOutsideLink = 1;
constexpr size_t kEntryHead = sizeof(names::Fcb) + 2;  // FCB name, flags, host name length

template <class T>
void put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

bool Listing::encode(std::string& out, size_t most) const {
  Header h{};
  h.key = stamp.key;
  h.mtimeSeconds = stamp.mtime.tv_sec;
  h.mtimeNanoseconds = stamp.mtime.tv_nsec;
  h.ctimeSeconds = stamp.ctime.tv_sec;
  h.ctimeNanoseconds = stamp.ctime.tv_nsec;
  h.changes = changes;
  h.count = static_cast<uint32_t>(size());
  h.hostDirLength = static_cast<uint16_t>(hostDir.size());
  h.rootRealLength = static_cast<uint16_t>(rootReal.size());
  h.settled = settled;
  size_t bytes = sizeof h + hostDir.size() + rootReal.size() + size() * kEntryHead;
  for (size_t place = 0; place < size() && bytes <= most; ++place) bytes += hostView(at(place)).size();
  if (bytes > most) return false;
  out.clear();
  out.reserve(bytes);
  put(out, h);
  out.append(hostDir).append(rootReal);
  for (size_t place = 0; place < size(); ++place) {
    const ListedEntry& e = at(place);
    std::string_view name = hostView(e);
    out.append(e.fcb.data(), e.fcb.size());
    out.push_back(static_cast<char>(e.outsideLink ? kOutsideLink : 0));
    out.push_back(static_cast<char>(name.size()));  // a host name has at most 255 bytes
    out.append(name);
  }
  return true;
}

bool Listing::decode(std::string_view bytes) {
  Header h;
  if (bytes.size() < sizeof h) return false;
  std::memcpy(&h, bytes.data(), sizeof h);
  size_t at = sizeof h;
  if (bytes.size() - at < size_t{h.hostDirLength} + h.rootRealLength ||
      h.count > (bytes.size() - at) / kEntryHead)
    return false;
  *this = Listing{};
  hostDir.assign(bytes.substr(at, h.hostDirLength));
  at += h.hostDirLength;
  rootReal.assign(bytes.substr(at, h.rootRealLength));
  at += h.rootRealLength;
  stamp.key = h.key;
  stamp.mtime = {static_cast<time_t>(h.mtimeSeconds), static_cast<long>(h.mtimeNanoseconds)};
  stamp.ctime = {static_cast<time_t>(h.ctimeSeconds), static_cast<long>(h.ctimeNanoseconds)};
  changes = h.changes;
  settled = h.settled != 0;
  entries_.reserve(h.count);
  names_.reserve(bytes.size() - at - size_t{h.count} * kEntryHead + h.count);
  byDos_.reserve(h.count, [&](uint32_t e) { return hashOf(e); });
  std::string_view previous;
  for (uint32_t i = 0; i < h.count; ++i) {
    if (bytes.size() - at < kEntryHead) return false;
    ListedEntry entry;
    std::memcpy(entry.fcb.data(), bytes.data() + at, entry.fcb.size());
    entry.outsideLink = (static_cast<uint8_t>(bytes[at + entry.fcb.size()]) & kOutsideLink) != 0;
    size_t length = static_cast<uint8_t>(bytes[at + entry.fcb.size() + 1]);
    at += kEntryHead;
    if (bytes.size() - at < length || length == 0) return false;
    std::string_view name = bytes.substr(at, length);
    at += length;
    // Kept in host-name order, each name once: the listing's places rely on it.
    if (i > 0 && !(previous < name)) return false;
    previous = name;
    entry.hostAt = static_cast<uint32_t>(names_.size());
    names_.append(name).push_back('\0');
    uint32_t e = static_cast<uint32_t>(entries_.size());
    entries_.push_back(entry);
    uint32_t same = byDos_.put(
        e, hashOf(e), [&](uint32_t other) { return entries_[other].fcb == entries_[e].fcb; },
        [&](uint32_t other) { return hashOf(other); });
    if (same != SlotIndex::kNone) return false;  // two entries of one DOS name
  }
  return at == bytes.size();
}

}  // namespace pcside::dos::hostfs

// Find first / find next on image drives: the directory is read once when
// the search starts, and its entries come in the order they lie on disk.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "pcside/dos/dos_time.h"
#include "pcside/dos/image/image_paths.h"
#include "pcside/dos/image/image_services.h"
#include "pcside/dos/names.h"
#include "pcside/dos/search_record.h"

namespace pcside::dos::image {
namespace {

using namespace search_record;

// A snapshot of one directory, taken by findFirst. Later changes on the disk do not show in a
// search already under way.
struct Search {
  uint32_t id = 0;
  std::vector<DirEntry> entries;
};
constinit SearchSlots<Search> g_searches;


// A mask of exactly kVolumeLabel finds labels and nothing else. With other bits beside it, labels
// are let in as well as the entries maskAllows accepts; without that bit a label is passed over
// even when its name matches.
bool wanted(const DirEntry& e, uint8_t mask, const names::Fcb& pattern) {
  if (!names::matches(pattern, e.fcb())) return false;
  if (mask == kVolumeLabel) return e.isLabel();
  if (e.isLabel()) return (mask & kVolumeLabel) != 0;
  return maskAllows(e.attribute(), mask);
}

// Directories and labels report size 0, whatever their size field on disk holds.
void fill(SearchRecord& record, const DirEntry& e) {
  record.attribute = e.attribute();
  record.time = e.time();
  record.date = e.date();
  record.size = e.isDirectory() || e.isLabel() ? 0 : e.size();
  record.name = names::fcbText(e.fcb());
}

// The place reached is kept in the caller's record, not in the Search, and is read back on each
// call. With position 3 the scan starts at entries[3]; a match at 5 stores 6, so the next call
// goes on behind it.
int advance(SearchRecord& record, Search& search) {
  names::Fcb pattern = search_record::pattern(record);
  uint8_t mask = record.reserved[kMaskByte];
  for (uint32_t pos = get32(record.reserved + kPositionAt); pos < search.entries.size(); ++pos) {
    const DirEntry& e = search.entries[pos];
    if (!wanted(e, mask, pattern)) continue;
    put32(record.reserved + kPositionAt, pos + 1);
    fill(record, e);
    return kOk;
  }
  // The end of the list empties the slot, which frees the stored entries at once.
  search = Search{};
  return kNoMoreFiles;
}

}  // namespace

bool ownsSearch(const SearchRecord& record) { return isImageDrive(record.reserved[kDriveByte] - 1); }

int findFirst(std::string_view path, uint8_t attributeMask, SearchRecord& record) {
  // Clearing comes first because the device case below returns without calling begin. Its drive
  // byte stays 0, which ownsSearch turns into -1.
  std::memset(record.reserved, 0, sizeof record.reserved);
  ImageTarget target;
  if (int err = splitImagePath(path, target)) return err;
  LastName last = classifyLast(target.last);
  if (last.kind == NameKind::Empty) return kPathNotFound;
  if (last.kind == NameKind::Device) {
    record.attribute = kDeviceAttribute;
    packHostTime(::time(nullptr), record.time, record.date);
    record.size = 0;
    record.name = last.dos;
    return kOk;
  }
  auto pattern = names::patternFcb(target.last);
  if (!pattern) return kFileNotFound;
  std::vector<Located> entries;
  if (target.folder.isRoot()) {
    // The root's label is found among its entries, where it lies.
    std::optional<Located> label;
    if (int err = target.folder.volume->labelEntry(label)) return err;
    if (int err = target.folder.volume->list(kRoot, entries)) return err;
    if (label) {
      // list leaves labels out, so the label is put back by offset: between entries at 0 and 64, a
      // label at 32 goes second. With no later entry it goes last.
      auto at = std::find_if(entries.begin(), entries.end(), [&](const Located& l) { return l.offset > label->offset; });
      entries.insert(at, *label);
    }
  } else if (int err = target.folder.volume->list(target.folder.cluster(), entries)) {
    return err;
  }
  uint32_t id = 0;
  // A slot is taken only once the directory has been read, so a path or disk error does not use
  // one up.
  Search& search = g_searches.start(id);
  for (const Located& l : entries) search.entries.push_back(l.entry);
  begin(record, target.folder.drive, *pattern, attributeMask, id);
  return advance(record, search);
}

int findNext(SearchRecord& record) {
  Search* search = g_searches.find(record);
  if (!search) return kNoMoreFiles;
  return advance(record, *search);
}

}  // namespace pcside::dos::image

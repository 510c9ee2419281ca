/*
 * Carries names between directory entries and the form DOS matches, and fills in new entries. E5h
 * as first byte marks a deleted entry, so a name that begins with it is stored with 05h.
 */
#include "pcside/dos/image/dir_entry.h"

#include "pcside/dos/dos.h"

namespace pcside::dos::image {

names::Fcb DirEntry::fcb() const {
  names::Fcb name;
  std::memcpy(name.data(), raw.data(), name.size());
  if (static_cast<uint8_t>(name[0]) == 0x05) name[0] = static_cast<char>(kDeletedMark);
  return name;
}

void DirEntry::setFcb(const names::Fcb& name) {
  std::memcpy(raw.data(), name.data(), name.size());
  if (raw[0] == kDeletedMark) raw[0] = 0x05;
}

void DirEntry::stampNow() {
  DateTime t = now();
  setTimeDate(packTime(t.hour, t.minute, t.second), packDate(t.year, t.month, t.day));
}

DirEntry DirEntry::make(const names::Fcb& name, uint8_t attribute, uint16_t time, uint16_t date) {
  // Starts as 32 zero bytes, so first cluster and size are 0.
  DirEntry e;
  e.setFcb(name);
  e.setAttribute(attribute);
  e.setTimeDate(time, date);
  return e;
}

}  // namespace pcside::dos::image

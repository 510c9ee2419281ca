/*
 * Keeps the program's handles in one fixed table that is built on first use, with the five
 * standard devices in front. Opening code reserves a slot with takeHandle and fills it through the
 * pointer from openFileOf; closeFile releases what the entry holds and then clears it with
 * freeHandle. resetHandleTable runs that same close over leftover handles before it rebuilds the
 * table.
 */
#include "pcside/dos/handles.h"

#include <array>

#include "pcside/dos/hostfs/folder_descriptor.h"
#include "pcside/dos/inherited_handles.h"

namespace pcside::dos {
namespace {

// Handles 0 to 2 are the console, 3 is serial and 4 the printer. Inherited handles are adopted
// last, so they can override these defaults.
std::array<OpenFile, kHandleCount> freshTable() {
  std::array<OpenFile, kHandleCount> t{};
  const DeviceKind standard[] = {DeviceKind::Console, DeviceKind::Console, DeviceKind::Console,
                                 DeviceKind::Serial, DeviceKind::Printer};
  for (int i = 0; i < 5; ++i) {
    t[i].used = true;
    t[i].device = standard[i];
  }
  // A parent may have passed its standard input or output on redirected.
  for (int i = 0; i < kPassedHandleCount; ++i) adoptInheritedHandle(i, t[i]);
  return t;
}

std::array<OpenFile, kHandleCount>& table() {
  static std::array<OpenFile, kHandleCount> files = freshTable();
  return files;
}

}  // namespace

// The pointer leads into the table itself, so changes through it stick, and it must not be used
// once the handle is freed.
OpenFile* openFileOf(Handle handle) {
  if (handle < 0 || handle >= kHandleCount) return nullptr;
  OpenFile& f = table()[handle];
  return f.used ? &f : nullptr;
}

int takeHandle(OpenFile file, Handle& handle) {
  auto& t = table();
  for (int i = 0; i < kHandleCount; ++i) {
    if (!t[i].used) {
      file.used = true;
      t[i] = std::move(file);
      handle = i;
      return kOk;
    }
  }
  return kTooManyOpenFiles;
}

int placeHandle(OpenFile file, Handle handle) {
  if (handle < 0 || handle >= kHandleCount || table()[handle].used) return kInvalidHandle;
  file.used = true;
  table()[handle] = std::move(file);
  return kOk;
}

void freeHandle(Handle handle) {
  // Only blanks the entry. The descriptor is not closed here, so the caller has to do that first.
  if (handle >= 0 && handle < kHandleCount) table()[handle] = OpenFile{};
}

void resetHandleTable() {
  auto& t = table();
  for (int i = 0; i < kHandleCount; ++i) {
    // The host's own standard descriptors a handle was passed on in stay open.
    if (t[i].used && (i >= 5 || t[i].fd > 2)) closeFile(i);
  }
  t = freshTable();
  hostfs::closeFolderDescriptor();  // an abandoned search's folder
}

int handlesInUse() {
  int n = 0;
  for (const OpenFile& f : table()) n += f.used ? 1 : 0;
  return n;
}

DeviceKind deviceKindOf(const std::string& name) {
  if (name == "CON") return DeviceKind::Console;
  if (name == "NUL") return DeviceKind::Null;
  if (name == "PRN" || name == "LPT1") return DeviceKind::Printer;
  if (name == "LPT2" || name == "LPT3") return DeviceKind::OtherPrinter;
  if (name == "CLOCK$") return DeviceKind::Clock;
  // Any name not matched above ends up here, so callers should pass only names already known to be
  // devices.
  return DeviceKind::Serial;  // AUX, COM1-4
}

OpenFile deviceFile(const std::string& name, int access, int drive) {
  OpenFile file;
  file.device = deviceKindOf(name);
  file.access = access;
  file.driveIndex = drive;
  return file;
}

}  // namespace pcside::dos

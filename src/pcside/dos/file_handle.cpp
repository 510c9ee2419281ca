/*
 * Opens files into a FileHandle through the plain Handle versions of the same calls, with adopt
 * handing over the new handle only on success, so after an error the caller's owner still holds
 * what it held.
 */
#include "pcside/dos/file_handle.h"

#include "pcside/dos/handles.h"

namespace pcside::dos {
namespace {

int adopt(int error, const Handle& handle, FileHandle& file) {
  if (error == kOk) file = FileHandle(handle);
  return error;
}

}  // namespace

int openFile(std::string_view path, int mode, FileHandle& file) {
  Handle handle = -1;
  int error = openFile(path, mode, handle);
  return adopt(error, handle, file);
}

int createFile(std::string_view path, uint8_t attributes, FileHandle& file) {
  Handle handle = -1;
  int error = createFile(path, attributes, handle);
  return adopt(error, handle, file);
}

int openCopySource(std::string_view path, FileHandle& file) {
  // Opened into a local owner first, so a refused device is closed on return.
  FileHandle opened;
  if (int err = openFile(path, kOpenRead, opened)) return err;
  const OpenFile* open = openFileOf(opened.get());
  if (open && open->device != DeviceKind::None && open->device != DeviceKind::Null) return kAccessDenied;
  file = std::move(opened);
  return kOk;
}

}  // namespace pcside::dos

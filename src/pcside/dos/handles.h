// The open files of this program: its handle table, as a DOS program's own
// table of 20 handles, the five standard devices first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pcside/dos/dos.h"

namespace pcside::dos {

namespace image {
struct ImageHandle;
}

enum class DeviceKind : uint8_t { None, Console, Null, Printer, OtherPrinter, Serial, Clock };

struct OpenFile {
  bool used = false;
  DeviceKind device = DeviceKind::None;
  int fd = -1;
  int access = kOpenReadWrite;
  int driveIndex = 0;
  std::string hostPath;
  bool raw = false;
  bool wrote = false;
  // On a drive of a configured size: how large the file may grow, and the
  // size (in whole clusters) the drive's used figure counts for it, shared
  // with the handle's copies.
  bool limited = false;
  uint64_t sizeLimit = 0;
  std::shared_ptr<uint64_t> countedBytes;
  // A file of an image drive (fd stays -1).
  std::shared_ptr<image::ImageHandle> image;
};

constexpr int kHandleCount = 20;

// The open file behind a handle, or null (error 6).
OpenFile* openFileOf(Handle handle);
// Takes the lowest free handle. 0 or 4 (too many open files).
int takeHandle(OpenFile file, Handle& handle);
void freeHandle(Handle handle);
// Puts the file at a free handle of the caller's choice (0 or 6).
int placeHandle(OpenFile file, Handle handle);

// Closes every handle the program left open and sets the table as a new
// program finds it: the standard devices, or what the parent passed on.
// Each program run starts and ends with it, so a program halted with
// files open leaves none behind.
void resetHandleTable();

// How many handles are in use (tests).
int handlesInUse();

// The device a DOS device name stands for.
DeviceKind deviceKindOf(const std::string& deviceName);
// An open device by its DOS name, as opening it on a drive gives it.
OpenFile deviceFile(const std::string& deviceName, int access, int drive);

}  // namespace pcside::dos

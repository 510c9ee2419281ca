// MS-DOS services over host folders.
//
// Paths are DOS paths in code page 437 ("C:\VARNOK\FILE.TXT", "..\X", "*.*").
// Every call returns a DOS error code (0 is success); nothing throws and
// nothing prompts. A drive whose folder is missing is not ready (21).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pcside::dos {

enum Error : int {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kInvalidFormat = 11,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kRemoveCurrentDirectory = 16,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kDriveNotReady = 21,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kInvalidParameter = 87,
};

enum Attribute : uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeLabel = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

// The DOS directory-search record (the DTA of find first / find next).
struct SearchRecord {
  uint8_t reserved[21];  // the search's own state; callers leave it alone
  uint8_t attribute;
  uint16_t time;         // packed DOS time
  uint16_t date;         // packed DOS date
  uint32_t size;
  std::string name;      // upper-case NAME.EXT, at most 12 characters
};

// Directory search. findFirst takes a path whose last component may hold
// wildcards, and an attribute mask (see the drive rules: hidden, system and
// directory entries are found when their bits are in the mask; 8 alone finds
// only the volume label). Errors: 2 or 18 when nothing matches, 3 for a bad
// path, 15 for no such drive, 21 for a drive not ready.
int findFirst(std::string_view path, uint8_t attributeMask, SearchRecord& record);
int findNext(SearchRecord& record);

// Drives: 0 = A:. selectDrive returns 0 or 15 and changes the current
// drive only when the drive exists (a drive not ready can be selected).
int currentDrive();
int selectDrive(int drive);
bool driveExists(int drive);
int lastDrive();  // number of drive letters, as the select-drive service reports

// Drives linked at run time to a host folder, as JLINK links its drives
// (0 = A:). linkDrive gives a letter no drive has the folder (a real path),
// its size and whether it is read-only: 15 when the letter is taken, 3 when
// the path does not fit. unlinkDrive takes a link off again: 15 when the
// drive is no linked drive, 16 while it is the current drive.
int linkDrive(int drive, const std::string& realFolder, uint64_t sizeBytes, bool readOnly);
int unlinkDrive(int drive);
bool isLinkedDrive(int drive);
// The linked drive on the same folder as the given one, or -1.
int driveLinkedTo(const std::string& folder);

// Whether a host folder may be a drive's root: never "/" nor a folder of
// the host system (/proc, /etc, /usr, ...). A drive on a refused folder is
// not ready.
bool rootAllowed(const std::string& hostFolder);

// Current directory of a drive (0 = the current drive, 1 = A:, ...), as DOS
// gives it: without drive and leading backslash, "" at the root.
int getCurrentDirectory(int drive, std::string& path);
int changeDirectory(std::string_view path);
int makeDirectory(std::string_view path);
int removeDirectory(std::string_view path);

struct DiskSpace {
  uint64_t freeBytes;
  uint64_t totalBytes;
  uint16_t bytesPerSector;
  uint16_t sectorsPerCluster;
  uint32_t freeClusters;
  uint32_t totalClusters;
};
int diskSpace(int drive, DiskSpace& space);  // drive: 0 = current, 1 = A:
// Starts counting what the files of a drive of a configured size take up
// (drive: 0 = current, 1 = A:), on a thread of its own, for a diskSpace
// soon after: a first screen's free-space figure need not wait for a walk
// of the whole drive. Nothing for other drives.
void prepareDiskSpace(int drive);
// The same walk, begun once the next program exec starts has started (the
// launcher, idle while its program starts up).
void prepareDiskSpaceForChild(int drive);
// The volume label of a drive (0 = current, 1 = A:), "" when it has none.
int volumeLabel(int drive, std::string& label);
// Sets the label of an image drive ("" removes it). A host-folder drive's
// label comes from machine.ini: 5 there.
int setVolumeLabel(int drive, const std::string& label);

// Files. Handles 0-4 are the standard devices; 1 and 2 write to the console.
using Handle = int;
enum OpenMode : int { kOpenRead = 0, kOpenWrite = 1, kOpenReadWrite = 2 };
int openFile(std::string_view path, int mode, Handle& handle);
int createFile(std::string_view path, uint8_t attributes, Handle& handle);  // truncates
int readFile(Handle handle, void* buffer, size_t count, size_t& done);
// A short count with result 0 means the disk is full, as DOS reports it.
int writeFile(Handle handle, const void* buffer, size_t count, size_t& done);
// Reads up to count bytes from one handle and writes them to the other, as
// readFile then writeFile would: got is what was read (0 at the end),
// written what was written (short when the disk is full). Between two host
// files the kernel copies; otherwise the bytes pass through buffer, at most
// bufferSize of them per call.
int copyBetween(Handle from, Handle to, size_t count, void* buffer, size_t bufferSize, size_t& got,
                size_t& written);
int seekFile(Handle handle, int64_t offset, int whence, uint64_t& position);  // whence 0/1/2
int closeFile(Handle handle);
// Puts what was written through the handle on the disk (the commit service);
// a write fault when the disk refuses what it had accepted.
int commitFile(Handle handle);
int getFileTime(Handle handle, uint16_t& time, uint16_t& date);
int setFileTime(Handle handle, uint16_t time, uint16_t date);
// The device control service: put a character device (LPT1, PRN) in raw mode.
int setRawMode(Handle handle);
bool isDevice(Handle handle);

// Handle copies (as redirection needs them): duplicateHandle takes the
// lowest free handle for a second handle on the same open file or device;
// forceDuplicateHandle makes target (closed first when open) a copy of it.
// Handles 0-2 that name a file or a device other than the console pass on to
// the children that exec starts, so a child's standard output can go to a file.
int duplicateHandle(Handle handle, Handle& copy);
int forceDuplicateHandle(Handle handle, Handle target);

int deleteFile(std::string_view path);
int renameFile(std::string_view from, std::string_view to);
int getAttributes(std::string_view path, uint8_t& attributes);
int setAttributes(std::string_view path, uint8_t attributes);

// The full DOS form of a path: "C:\DIR\FILE.EXT" (the path need not exist,
// but its drive must). Errors: 15, 3.
int fullPath(std::string_view path, std::string& full);
// The host path a DOS path stands for, for programs of ours that must hand a
// file to the host (an editor, an archiver). The parent folder must exist.
int hostPath(std::string_view path, std::string& host);

// Load and execute: the program by its DOS path (must end in .COM or .EXE and
// exist; no PATH search, no command interpreter), the tail verbatim (cut to
// 126 characters). Returns 0 when it ran, with its exit code in exitCode;
// otherwise 2, 3, 5, 8, 11, 15 or 21 and nothing was started.
int exec(std::string_view programPath, std::string_view tail, int& exitCode);

// Flags and version.
bool verifyFlag();
void setVerifyFlag(bool on);
bool breakFlag();
void setBreakFlag(bool on);
int versionMajor();
int versionMinor();

// The PC clock (the host clock plus the offset ATIME sets).
struct DateTime {
  int year, month, day, hour, minute, second, hundredths;
};
DateTime now();
void setNow(const DateTime& when);

uint16_t packDate(int year, int month, int day);
uint16_t packTime(int hour, int minute, int second);

// The DOS environment a program sees (PATH, COMSPEC).
std::string environmentValue(std::string_view name);

}  // namespace pcside::dos

// The DOS services on image drives, with the meaning and the error codes
// the same services have on host-folder drives (see dos.h). The services
// of dos.h hand a call here when its path, drive or handle is on an image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pcside/dos/dos.h"
#include "pcside/dos/handles.h"
#include "pcside/dos/image/volume.h"

namespace pcside::dos::image {

// An open file of an image drive; handle copies share it (and its position).
struct ImageHandle {
  int drive = 0;
  FileRef ref;
  uint64_t position = 0;
  bool wrote = false;
  bool timeSet = false;  // the program set the date: closing keeps it
};

int findFirst(std::string_view path, uint8_t attributeMask, SearchRecord& record);
int findNext(SearchRecord& record);
bool ownsSearch(const SearchRecord& record);

int openFile(std::string_view path, int access, Handle& handle);
int createFile(std::string_view path, uint8_t attributes, Handle& handle);
int readFile(OpenFile& file, void* buffer, size_t count, size_t& done);
int writeFile(OpenFile& file, const void* buffer, size_t count, size_t& done);
int seekFile(OpenFile& file, int64_t offset, int whence, uint64_t& position);
int closeFile(OpenFile& file);
int getFileTime(OpenFile& file, uint16_t& time, uint16_t& date);
int setFileTime(OpenFile& file, uint16_t time, uint16_t date);

int deleteFile(std::string_view path);
int renameFile(std::string_view from, std::string_view to);
int getAttributes(std::string_view path, uint8_t& attributes);
int setAttributes(std::string_view path, uint8_t attributes);

int changeDirectory(std::string_view path);
int makeDirectory(std::string_view path);
int removeDirectory(std::string_view path);

int diskSpace(int drive, DiskSpace& space);  // drive: 0 = A:
int volumeLabel(int drive, std::string& label);
// Sets (or with "" removes) the label, in the root and the boot sector.
int setVolumeLabel(int drive, const std::string& label);

}  // namespace pcside::dos::image

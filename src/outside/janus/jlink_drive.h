// JLink drives: a DOS drive kept on the Amiga side.
//
// The Amiga file the user names (DH0:JL/F) is a short text that marks it as
// a JLink drive and gives its size; the drive's files live in the folder
// beside it with ".drive" added to the name (DH0:JL/F.drive). Linking one
// makes it a drive of the machine, D: to G:, whose size limits its space.
#pragma once

#include <cstdint>
#include <string>

#include "outside/amiga/amiga_path.h"

namespace janus {

constexpr uint64_t kDefaultJLinkKilobytes = 160;
constexpr uint64_t kLargestJLinkKilobytes = 32768;  // DOS 3.30 drives end at 32 MB

struct JLinkDrive {
  std::string amigaPath;   // "DH0:JL/F"
  std::string fileHost;    // host path of the marker file
  std::string folderHost;  // host path of the files' folder
  uint64_t sizeBytes = 0;
};

// Each returns "" or an error text.
std::string createJLinkDrive(const amiga::AmigaPath& where, uint64_t sizeBytes, JLinkDrive& drive);
std::string openJLinkDrive(const amiga::AmigaPath& where, JLinkDrive& drive);

// Links a JLink drive as drive letter (D-G) of the machine, or unlinks it.
std::string linkDrive(char letter, const JLinkDrive& drive, bool readOnly);
std::string unlinkDrive(char letter);

// Whether the drive letter is linked to that JLink drive.
bool linkedTo(char letter, const JLinkDrive& drive);

}  // namespace janus

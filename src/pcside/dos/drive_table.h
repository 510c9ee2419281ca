// The drive table as the DOS services use it: which drives exist and are
// ready, and where their roots really are.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "pcside/machine.h"

namespace pcside::dos {

struct Drive {
  int index = 0;           // 0 = A:
  DriveSlot* slot = nullptr;
  std::string rootReal;    // the real path of the drive's folder
};

// 0, 15 (no such drive) or 21 (its folder is missing or not allowed).
// `root`, when given, gets what the drive's folder looks like now.
int openDrive(int index, Drive& drive, struct stat* root = nullptr);

// The same by a DOS drive number: 0 = the current drive, 1 = A:, ...
int openDriveNumber(int number, Drive& drive);

// Takes a leading "X:" off the path and gives the drive it names, or the
// current drive. 15 for a character that is no drive letter.
int takeDrivePrefix(std::string_view& path, int& index);

}  // namespace pcside::dos

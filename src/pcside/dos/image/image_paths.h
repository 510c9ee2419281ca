// DOS paths on an image drive, resolved through the volume's directories
// one component at a time; nothing reaches above the root.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pcside/dos/dos_paths.h"
#include "pcside/dos/image/volume.h"

namespace pcside::dos::image {

struct ImageFolder {
  int drive = 0;
  Volume* volume = nullptr;
  std::vector<DirCluster> clusters;  // of each folder on the way down
  std::vector<std::string> dosNames;

  bool isRoot() const { return dosNames.empty(); }
  DirCluster cluster() const { return clusters.empty() ? kRoot : clusters.back(); }
  std::string dosPath() const;  // "DIR\SUB", "" for the root
};

struct ImageTarget {
  ImageFolder folder;
  std::string last;
};

// The drive a path names, when it is an image drive (-1 otherwise).
int imageDriveOf(std::string_view path);
bool isImageDrive(int drive);

// Errors: 15, 21, 31, or 3 when a folder on the way is missing.
int splitImagePath(std::string_view path, ImageTarget& target);
int resolveImageFolder(std::string_view path, ImageFolder& folder);
int enterImageFolder(ImageFolder& folder, std::string_view typed);

// The entry a canonical DOS name has in a folder: 0, 2, or a disk error.
int findImageEntry(const ImageFolder& folder, const std::string& dosName, Located& found);

}  // namespace pcside::dos::image

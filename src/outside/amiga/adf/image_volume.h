// An Amiga floppy image file (.adf) as a volume. The image is read whole;
// every change is made on the copy in memory and the image file is replaced
// only when the change is complete, so a failure leaves the disk as it was.
#pragma once

#include <memory>
#include <string>

#include "outside/amiga/volume.h"

namespace amiga::adf {

// Opens the image; "" or what the Amiga would say of the disk.
std::string openImageVolume(const std::string& volumeName, const std::string& imagePath,
                            std::shared_ptr<Volume>& volume);

// Makes an empty formatted image file: 880 K, or 1760 K when highDensity.
std::string createImageFile(const std::string& imagePath, bool fastFileSystem, bool highDensity,
                            const std::string& label);

}  // namespace amiga::adf

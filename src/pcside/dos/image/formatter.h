// Laying a fresh, empty FAT file system on an image.
#pragma once

#include <cstdint>
#include <string>

#include "pcside/dos/image/boot_sector.h"

namespace pcside::dos::image {

// Formats the volume of an image file: the whole file, or its one FAT
// partition when it has a partition table. `bytes` is the size to give a
// file without a partition table (0: its present size; the file is grown
// or cut to it). The label ("" for none) goes into the root and the boot
// sector. Returns "" or what went wrong.
std::string formatImage(const std::string& path, uint64_t bytes, const std::string& label, uint32_t serial,
                        Bpb* made = nullptr);

// A new image file of that size, formatted; never over an existing file.
std::string createImage(const std::string& path, uint64_t bytes, const std::string& label, uint32_t serial);

// Sizes as typed: "360K", "1.44M", "720", "20M" (kilobytes without a unit).
bool parseImageSize(const std::string& text, uint64_t& bytes);

}  // namespace pcside::dos::image

namespace pcside::dos::image {

// Puts a file into the root of an image that no machine has open (for
// machine folders made ready with files on their diskettes). Returns "" or
// what went wrong.
std::string putRootFile(const std::string& imagePath, const std::string& dosName, const std::string& content,
                        uint16_t time, uint16_t date);

}  // namespace pcside::dos::image

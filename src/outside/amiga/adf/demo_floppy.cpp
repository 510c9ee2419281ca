/*
 * Builds a small floppy image in memory and writes it to the host in one go at the end. It starts
 * from a blank disk, loads that into an Image, adds two files, a directory and a file inside it,
 * then hands the bytes to writeHostFile. The first fault skips the remaining disk steps and ends
 * in an error text, before the host file is touched.
 */
#include "outside/amiga/adf/demo_floppy.h"

#include <sys/stat.h>

#include <ctime>

#include "outside/amiga/adf/image.h"
#include "outside/amiga/host_file.h"

namespace amiga::adf {

std::string writeDemoFloppy(const std::string& imagePath) {
  struct stat st {};
  // lstat does not follow links, so even a symlink that leads nowhere counts as existing and is
  // kept.
  if (lstat(imagePath.c_str(), &st) == 0) return "";
  DiskDate now = diskDate(std::time(nullptr));
  Image disk;
  if (disk.load(Image::blank(kDoubleDensityBlocks, false, "Demo", now)) != Fault::None) return "no demo floppy";
  std::string picture = "FORM";
  for (int i = 0; i < 256; ++i) picture += static_cast<char>(i);
  Fault f = disk.write(disk.root(), "read-me.txt",
                       "This floppy is an 880K disk image, demo-machine/amiga/df1.adf,\n"
                       "seen as DF1: by AREAD, AWRITE and the transfer program.\n",
                       now, 0, "");
  if (f == Fault::None) f = disk.write(disk.root(), "picture.bin", picture, now, 0, "bytes 0 to 255");
  if (f == Fault::None) f = disk.makeDirectory(disk.root(), "Letters", now);
  std::optional<Entry> letters;
  // makeDirectory returns only a fault, so the new directory is looked up for its block number,
  // which the next write takes as its parent.
  if (f == Fault::None) f = disk.find(disk.root(), "Letters", letters);
  if (f == Fault::None && letters)
    f = disk.write(letters->block, "letter.txt", "Dear reader,\nthis letter came from DF1:Letters.\n", now, 0, "");
  if (f != Fault::None) return "no demo floppy";
  const std::vector<uint8_t>& bytes = disk.bytes();
  return writeHostFile(imagePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace amiga::adf

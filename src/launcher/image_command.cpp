// pcside image new FILE SIZE: an empty, formatted disk image.
#include <cstdio>
#include <ctime>
#include <string>

#include "commands.h"
#include "pcside/dos/image/formatter.h"

namespace launcher {
namespace {

// Indexes the operands without checking their number: the 3, 3 in imageCommand() makes
// runCommandLine refuse any other count before this runs. The word "new" is itself the first of
// the three.
int image(const Invocation& inv) {
  if (inv.operands[0] != "new") {
    std::fprintf(stderr, "pcside image: the only action is new, as in: pcside image new disk.img 1.44M\n");
    return kExitMisuse;
  }
  const std::string& file = inv.operands[1];
  uint64_t bytes = 0;
  if (!pcside::dos::image::parseImageSize(inv.operands[2], bytes)) {
    std::fprintf(stderr, "pcside image new: '%s' is no size; give one such as 360K, 1.44M or 20M\n",
                 inv.operands[2].c_str());
    return kExitMisuse;
  }
  // Reached only with a size that parseImageSize accepted. An empty result means success; any
  // other text is printed after the file name and ends the command with kExitFailed.
  std::string err = pcside::dos::image::createImage(file, bytes, "", static_cast<uint32_t>(time(nullptr)));
  if (!err.empty()) {
    std::fprintf(stderr, "pcside image new: %s: %s\n", file.c_str(), err.c_str());
    return kExitFailed;
  }
  // Whole kilobytes by integer division: 1474560 bytes print as 1440K.
  std::printf("%s: an empty %lluK disk; name it in machine.ini with kind = image\n", file.c_str(),
              static_cast<unsigned long long>(bytes / 1024));
  return 0;
}

}  // namespace

const Command& imageCommand() {
  // Built on the first call and kept until the process ends, so the returned reference stays
  // valid. With the empty option list, parseOptions accepts nothing but help here.
  static const Command c{
      "image", "new FILE SIZE", "make an empty, formatted FAT disk image",
      "SIZE is a diskette format (160K, 180K, 320K, 360K, 720K, 1.2M, 1.44M,\n"
      "2.88M), laid out as those diskettes are, or any size up to 32M for a\n"
      "hard-disk image. An existing FILE is never overwritten. A drive of\n"
      "machine.ini uses it with kind = image and path = FILE.\n",
      {}, 3, 3, false, image};
  return c;
}

}  // namespace launcher

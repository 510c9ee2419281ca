// pcside amiga-image new FILE.adf: an empty, formatted Amiga floppy image to
// name as a volume in machine.ini.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "commands.h"
#include "outside/amiga/adf/image_volume.h"
#include "outside/amiga/names.h"

namespace launcher {
namespace {

// Both operands are read without a check of their number, which relies on the minimum and maximum
// of 2 in the table entry below.
int amigaImage(const Invocation& inv) {
  if (inv.operands[0] != "new") {
    std::fprintf(stderr, "pcside amiga-image: unknown action '%s' (only new)\n", inv.operands[0].c_str());
    return kExitMisuse;
  }
  const std::string& file = inv.operands[1];
  bool ffs = inv.has("ffs"), hd = inv.has("hd");
  std::string label = inv.value("label", "Empty");
  struct stat st {};
  // lstat does not follow symbolic links, so even a link that points nowhere counts as existing
  // and is refused instead of being written through.
  if (lstat(file.c_str(), &st) == 0) {
    std::fprintf(stderr, "pcside amiga-image: %s already exists\n", file.c_str());
    return kExitFailed;
  }
  // The label is converted before anything is created: a name that cannot be converted ends in the
  // error text and createImageFile is not called. An empty error string means success.
  std::optional<std::string> name = amiga::hostNameToCp437(label);
  std::string error =
      name ? amiga::adf::createImageFile(file, ffs, hd, *name) : "the disk name has characters a disk cannot keep";
  if (!error.empty()) {
    std::fprintf(stderr, "pcside amiga-image: %s\n", error.c_str());
    return kExitFailed;
  }
  std::printf("%s: an empty %s disk (%s) named %s\n", file.c_str(), hd ? "1760K" : "880K", ffs ? "FFS" : "OFS",
              label.c_str());
  return 0;
}

}  // namespace

const Command& amigaImageCommand() {
  // Built once and kept for the whole run, because commandTable stores its address. Options with
  // nullptr as value name are plain switches, read with has(); "label" takes a value.
  static const Command c{"amiga-image", "new FILE.adf", "make an empty Amiga floppy image",
                         "Makes FILE.adf, a formatted empty floppy (880K, or 1760K with --hd) with\n"
                         "the original file system, or the fast one with --ffs. Name it as a volume\n"
                         "in machine.ini: [amiga] DF0 = FILE.adf\n",
                         {{"ffs", 0, nullptr, "the fast file system (FFS) instead of the original one"},
                          {"hd", 0, nullptr, "a high-density disk of 1760K"},
                          {"label", 0, "NAME", "the disk's name (Empty unless given)"}},
                         2, 2, false, amigaImage};
  return c;
}

}  // namespace launcher

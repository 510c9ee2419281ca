/*
 * Fills a host folder with a small demo tree, creating folders first and then the files of one
 * constant table. A failing step ends the work with its path and reason, and whatever was made
 * before it stays. Running it again is harmless to existing files, since a path that can be found
 * is skipped.
 */
#include "outside/amiga/sample_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "outside/amiga/host_file.h"

namespace amiga {
namespace {

struct Sample {
  const char* path;
  std::string_view content;
};

// Amiga text files end their lines in LF alone; the binary files carry
// bytes that a text transfer would change (CR, LF, NUL, high codes).
constexpr char kLogo[] = "FORM\0\0\0\x2a" "ILBMBMHD\0\0\0\x14\x01\x40\0\xc8\0\0\0\0\x05\0\0\0\0\0\x0a\x0b\x01\x40\0\xc8"
                         "BODY\0\0\0\x02\x0d\x0a";
constexpr char kIcon[] = "\xe3\x10\0\x01\0\0\0\0\0\0\0\x0a\r\n\x1a\xff";

// The binary entries give their length explicitly because they hold NUL bytes, at which a view
// made from a plain char pointer would stop. The 1 taken off sizeof is the literal's own
// terminator.
const Sample kSamples[] = {
    {"ReadMe.txt",
     "Welcome to DH0:, the Amiga side of this machine.\n"
     "Fetch files with AREAD, send them back with AWRITE,\n"
     "or link a JLink drive file in JL as a DOS drive.\n"},
    {"Workbench.info", std::string_view(kIcon, sizeof kIcon - 1)},
    {"Work/notes.txt",
     "Notes\n"
     "- copy hello.c to the PC side as text\n"
     "- logo.iff goes across as a binary file\n"},
    {"Work/Src/hello.c",
     "#include <stdio.h>\n"
     "\n"
     "int main(void)\n"
     "{\n"
     "    printf(\"Hello from the Amiga side\\n\");\n"
     "    return 0;\n"
     "}\n"},
    {"Work/Src/Makefile", "hello: hello.c\n\tcc -o hello hello.c\n"},
    {"Pictures/logo.iff", std::string_view(kLogo, sizeof kLogo - 1)},
};

// EEXIST counts as success, so a second run gets past folders it made before.
bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST; }

}  // namespace

std::string writeSampleFiles(const std::string& hostFolderOfDH0) {
  if (!makeFolder(hostFolderOfDH0)) return hostFolderOfDH0 + ": " + std::strerror(errno);
  // Parents stand before their children: mkdir makes one level at a time, so Work/Src would fail
  // without Work.
  for (const char* folder : {"Work", "Work/Src", "Pictures", "JL"}) {
    std::string path = hostFolderOfDH0 + "/" + folder;
    if (!makeFolder(path)) return path + ": " + std::strerror(errno);
  }
  for (const Sample& s : kSamples) {
    std::string path = hostFolderOfDH0 + "/" + s.path;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) continue;
    std::string error = writeHostFile(path, s.content);
    if (!error.empty()) return path + ": " + error;
  }
  return "";
}

}  // namespace amiga

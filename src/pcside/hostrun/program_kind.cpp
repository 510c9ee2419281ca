/*
 * Sorts a host executable by what the file holds: an ELF section of the marker's name makes it a
 * binary of ours, a "#!" script that execs such a binary is a script of ours, and the rest, files
 * that cannot be opened included, are host programs. A script is followed one step only: its
 * target must carry the marker itself. Apart from that, a DOS path is matched against the
 * machine's comma-separated list of real-terminal programs.
 */
#include "pcside/hostrun/program_kind.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "pcside/text.h"

namespace pcside::hostrun {
namespace {

struct File {
  int fd;
  explicit File(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~File() {
    if (fd >= 0) close(fd);
  }
  bool read(void* into, size_t size, off_t at) const {
    return pread(fd, into, size, at) == static_cast<ssize_t>(size);
  }
};

// A 64-bit ELF file with a section of the marker's name.
bool hasMarkerSection(const File& f) {
  Elf64_Ehdr header{};
  // The name table's index must lie below the section count, so a count of 0 fails here and the
  // vector below is not empty when it is indexed.
  if (!f.read(&header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_shstrndx >= header.e_shnum || header.e_shnum > 4096)
    return false;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!f.read(sections.data(), sections.size() * sizeof(Elf64_Shdr), static_cast<off_t>(header.e_shoff))) return false;
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  if (names.sh_size > (1u << 20)) return false;
  std::string table(names.sh_size, '\0');
  if (!f.read(table.data(), table.size(), static_cast<off_t>(names.sh_offset))) return false;
  for (const Elf64_Shdr& s : sections)
    if (s.sh_name < table.size() && std::strcmp(table.c_str() + s.sh_name, kProgramMarkerSection) == 0) return true;
  return false;
}

bool hasMarkerSection(const std::string& path) {
  File f(path);
  return f.fd >= 0 && hasMarkerSection(f);
}

// The script form older machine folders hold: "#!/bin/sh" and a line
// "exec 'BINARY' "$@"" that starts a binary of ours.
bool isProgramScript(const File& f) {
  char head[4096] = {};
  ssize_t n = pread(f.fd, head, sizeof head - 1, 0);
  if (n <= 2 || std::strncmp(head, "#!", 2) != 0) return false;
  std::string_view text(head, static_cast<size_t>(n));
  size_t at = 0;
  // The newline in the pattern makes exec count only at the start of a line, and only within the
  // 4095 bytes read.
  while ((at = text.find("\nexec ", at)) != std::string_view::npos) {
    at += 6;
    std::string_view rest = text.substr(at);
    std::string binary;
    if (!rest.empty() && rest[0] == '\'') {
      size_t close = rest.find('\'', 1);
      if (close == std::string_view::npos) continue;
      binary = std::string(rest.substr(1, close - 1));
    } else {
      binary = std::string(rest.substr(0, rest.find_first_of(" \n")));
    }
    if (!binary.empty() && binary[0] == '/' && hasMarkerSection(binary)) return true;
  }
  return false;
}

}  // namespace

ProgramKind programKind(const std::string& hostPath) {
  File f(hostPath);
  if (f.fd < 0) return ProgramKind::Host;
  if (hasMarkerSection(f)) return ProgramKind::OurBinary;
  return isProgramScript(f) ? ProgramKind::OurScript : ProgramKind::Host;
}

bool wantsRealTerminal(std::string_view dosPath) {
  if (!machineAttached()) return false;
  std::string path = text::dosUpper(dosPath);
  // Without a backslash rfind gives npos, and npos + 1 is 0, so the whole path is the name.
  std::string name = path.substr(path.rfind('\\') + 1);
  std::string_view list(machine().realTerminalPrograms);
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    std::string want = text::dosUpper(text::trim(item));
    if (!want.empty() && (want == path || want == name)) return true;
  }
  return false;
}

}  // namespace pcside::hostrun

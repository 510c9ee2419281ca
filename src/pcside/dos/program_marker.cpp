/*
 * Tells from the first bytes of a host file whether it stands for a program in the program folder,
 * and writes the marker text that this check recognises. The marker lead is tried first, then the
 * old script's; either way the name found goes through findProgram.
 */
#include "pcside/dos/program_marker.h"

#include <fcntl.h>
#include <unistd.h>

#include "pcside/program_folder.h"

namespace pcside::dos {
namespace {

const std::string kMarkerLead = "PCSIDE-PROGRAM ";
const std::string kOldScriptLead =
    "#!/bin/sh\n# A program of the PC side: starts the installed binary.\nexec '";

std::string head(const std::string& path) {
  // O_NONBLOCK keeps a FIFO without a writer from hanging the open. A failed open or read gives
  // "", which matches neither lead.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return "";
  char buf[1024];
  ssize_t n = read(fd, buf, sizeof buf);
  close(fd);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The program name of a marker: its first line after the lead, without the
// line end.
std::string markerName(const std::string& text) {
  // The caller must have matched the lead: substr throws on a shorter text.
  std::string name = text.substr(kMarkerLead.size());
  name = name.substr(0, name.find('\n'));
  if (!name.empty() && name.back() == '\r') name.pop_back();
  return name;
}

// The file name of the binary an old script starts ("VARNOKSW").
std::string oldScriptName(const std::string& text) {
  size_t end = text.find('\'', kOldScriptLead.size());
  if (end == std::string::npos) return "";
  std::string binary = text.substr(kOldScriptLead.size(), end - kOldScriptLead.size());
  // Without a slash, npos + 1 wraps to 0 and the whole text is kept.
  return binary.substr(binary.rfind('/') + 1);
}

}  // namespace

std::string programMarker(const std::string& name) { return kMarkerLead + name + "\n"; }

MarkedProgram markedProgram(const std::string& hostFile, std::string& program) {
  std::string text = head(hostFile);
  if (text.compare(0, kMarkerLead.size(), kMarkerLead) == 0) {
    program = findProgram(markerName(text));
    return program.empty() ? MarkedProgram::Missing : MarkedProgram::Found;
  }
  if (text.compare(0, kOldScriptLead.size(), kOldScriptLead) == 0) {
    program = findProgram(oldScriptName(text));
    return program.empty() ? MarkedProgram::None : MarkedProgram::Found;
  }
  // Here `program` keeps the caller's value.
  return MarkedProgram::None;
}

}  // namespace pcside::dos

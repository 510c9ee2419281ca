/*
 * Checks printer settings one key at a time and copies the result into the machine state.
 * parsePrinterKey gathers the values in a PrinterSettings and returns "" or a message;
 * applyPrinterSettings then writes them out. The ranges checked while parsing let the numbers be
 * narrowed there without loss: at most 255 lines and 3600000 ms.
 */
#include "pcside/printer/printer_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pcside {
namespace {

constexpr double kMaxIdleSeconds = 3600;

std::string absolute(const std::string& folder, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return folder + "/" + path;
}

std::string setSink(PrinterSettings& s, PrinterSink sink, std::string target) {
  // The same kind may be given again, and the later target wins; a different kind is refused.
  if (s.sink != PrinterSink::None && s.sink != sink)
    return "the printer is either a file or a command or a pdf folder, not two of them";
  if (target.empty()) return "the printer's file, command or folder is empty";
  if (target.size() >= kHostPathSize) return "the printer's file, command or folder is too long";
  s.sink = sink;
  s.target = std::move(target);
  return "";
}

bool parseSeconds(const std::string& v, double& out) {
  if (v.empty() || v[0] == '-') return false;
  char* end = nullptr;
  // strtod reports a range error through errno but does not clear it on success.
  errno = 0;
  out = std::strtod(v.c_str(), &end);
  return errno == 0 && end && *end == 0 && std::isfinite(out);
}

}  // namespace

std::string parsePrinterKey(const std::string& key, const std::string& value, const std::string& folder,
                            PrinterSettings& s) {
  // An empty value is passed on as empty, since absolute would turn it into the folder plus "/"
  // and hide the mistake from setSink.
  if (key == "file") return setSink(s, PrinterSink::File, value.empty() ? "" : absolute(folder, value));
  if (key == "command") return setSink(s, PrinterSink::Command, value);
  if (key == "pdf") return setSink(s, PrinterSink::PdfFolder, value.empty() ? "" : absolute(folder, value));
  if (key == "format") {
    if (value == "raw") s.commandGetsPdf = false;
    else if (value == "pdf") s.commandGetsPdf = true;
    else return "format must be raw or pdf";
    return "";
  }
  if (key == "idle-timeout" || key == "idle_timeout") {
    double seconds = 0;
    if (!parseSeconds(value, seconds) || seconds < 0 || seconds > kMaxIdleSeconds)
      return "idle-timeout must be 0 to 3600 (seconds)";
    // Rounded to the nearest ms without lround, whose libm every program would load.
    s.idleMs = static_cast<int>(seconds * 1000 + 0.5);
    return "";
  }
  if (key == "page-length" || key == "page_length") {
    char* end = nullptr;
    long n = std::strtol(value.c_str(), &end, 10);
    // strtol clamps a number too large for long, so the range check catches overflow as well.
    if (value.empty() || *end != 0 || n < 1 || n > kMaxPageLines) return "page-length must be 1 to 255 (lines)";
    s.pageLines = static_cast<int>(n);
    return "";
  }
  return "unknown key '" + key + "' in [printer]";
}

void applyPrinterSettings(const PrinterSettings& s, MachineState& m) {
  m.printerSink = s.sink;
  m.printerCommandGetsPdf = s.commandGetsPdf;
  m.printerPageLines = static_cast<uint16_t>(s.pageLines);
  m.printerIdleMs = static_cast<uint32_t>(s.idleMs);
  // Clearing it all first leaves nothing of a longer earlier target, and the last byte stays 0
  // because strncpy stops one short.
  std::memset(m.printerTarget, 0, sizeof m.printerTarget);
  std::strncpy(m.printerTarget, s.target.c_str(), sizeof m.printerTarget - 1);
}

}  // namespace pcside

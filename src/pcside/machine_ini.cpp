#include "pcside/machine_ini.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "pcside/text.h"

namespace pcside {
namespace {

std::string trim(std::string_view s) { return pcside::text::trim(s, " \t\r"); }

bool parseYesNo(const std::string& v, bool& out) {
  std::string l = pcside::text::asciiLower(v);
  if (l == "yes" || l == "true" || l == "1" || l == "on") return out = true, true;
  if (l == "no" || l == "false" || l == "0" || l == "off") return out = false, true;
  return false;
}

bool parseNumber(const std::string& v, unsigned long long& out, int base = 10) {
  if (v.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoull(v.c_str(), &end, base);
  return errno == 0 && end && *end == 0 && v[0] != '-';
}

bool parseSize(const std::string& v, uint64_t& out) {
  if (v.empty()) return false;
  std::string digits = v;
  uint64_t scale = 1;
  char last = static_cast<char>(std::toupper(static_cast<unsigned char>(v.back())));
  if (last == 'K' || last == 'M' || last == 'G') {
    digits.pop_back();
    scale = last == 'K' ? 1024ull : last == 'M' ? 1024ull * 1024 : 1024ull * 1024 * 1024;
  }
  unsigned long long n = 0;
  // A count whose bytes do not fit would wrap round to a small drive.
  if (!parseNumber(digits, n) || n == 0 || n > UINT64_MAX / scale) return false;
  out = n * scale;
  return true;
}

std::string absolute(const std::string& folder, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return folder + "/" + path;
}

bool parseSidecars(const std::string& value, AmigaSidecars& mode) {
  std::string v = text::asciiLower(value);
  if (v == "uaem") mode = AmigaSidecars::Kept;
  else if (v == "uaem always") mode = AmigaSidecars::Always;
  else if (v == "none" || v == "no") mode = AmigaSidecars::None;
  else return false;
  return true;
}

bool endsWithAdf(const std::string& path) {
  return path.size() > 4 && text::asciiLower(path.substr(path.size() - 4)) == ".adf";
}

struct SidecarSetting {
  std::string volume;
  AmigaSidecars mode;
  size_t lineNo;
};

}  // namespace

std::string parseMachineIni(const std::string& text, const std::string& folder,
                            const std::string& fileName, MachineSettings& s) {
  s = MachineSettings{};
  std::string section;
  DriveSetting* drive = nullptr;
  size_t lineNo = 0;
  size_t pos = 0;
  std::vector<SidecarSetting> sidecars;
  auto fail = [&](const std::string& what) { return fileName + ":" + std::to_string(lineNo) + ": " + what; };
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = trim(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') return fail("section header without ]");
      std::string name = trim(line.substr(1, line.size() - 2));
      std::string l = pcside::text::asciiLower(name);
      drive = nullptr;
      if (l.rfind("drive", 0) == 0) {
        std::string letter = pcside::text::asciiUpper(trim(name.substr(5)));
        if (letter.size() == 2 && letter[1] == ':') letter.pop_back();
        if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'P')
          return fail("a drive section needs a letter A to P, as in [drive C]");
        for (const DriveSetting& d : s.drives)
          if (d.letter == letter[0]) return fail("drive " + letter + ": is set twice");
        s.drives.push_back(DriveSetting{});
        drive = &s.drives.back();
        drive->letter = letter[0];
        section = "drive";
      } else if (l == "display" || l == "bios" || l == "dos" || l == "printer" || l == "amiga" ||
                 l == "terminal") {
        section = l;
      } else {
        return fail("unknown section [" + name + "]");
      }
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected key = value");
    std::string key = pcside::text::asciiLower(trim(line.substr(0, eq)));
    std::string value = trim(line.substr(eq + 1));
    if (section.empty()) return fail("'" + key + "' stands before any section");
    unsigned long long n = 0;
    if (section == "drive") {
      if (key == "path") {
        if (value.empty()) return fail("empty path");
        drive->path = absolute(folder, value);
      } else if (key == "kind") {
        std::string k = pcside::text::asciiLower(value);
        if (k == "floppy") drive->kind = DriveKind::Floppy;
        else if (k == "fixed") drive->kind = DriveKind::Fixed;
        else if (k == "jlink") drive->kind = DriveKind::JLink;
        else if (k == "ram") drive->kind = DriveKind::Ram;
        else return fail("kind must be floppy, fixed, jlink or ram, not '" + value + "'");
      } else if (key == "label") {
        if (value.size() > 11) return fail("a volume label has at most 11 characters");
        drive->label = pcside::text::asciiUpper(value);
      } else if (key == "size") {
        if (!parseSize(value, drive->sizeBytes)) return fail("size must be a number of bytes, or with K, M or G");
      } else if (key == "readonly" || key == "read-only") {
        if (!parseYesNo(value, drive->readOnly)) return fail("readonly must be yes or no");
      } else {
        return fail("unknown key '" + key + "' in a drive section");
      }
    } else if (section == "display") {
      if (key == "adapter") {
        std::string v = pcside::text::asciiLower(value);
        if (v == "colour" || v == "color") s.mono = false;
        else if (v == "mono" || v == "monochrome") s.mono = true;
        else return fail("adapter must be colour or mono");
      } else if (key == "background") {
        std::string v = pcside::text::asciiLower(value);
        if (v == "blink") s.blinkAsBright = false;
        else if (v == "bright") s.blinkAsBright = true;
        else return fail("background must be blink or bright");
      } else {
        return fail("unknown key '" + key + "' in [display]");
      }
    } else if (section == "bios") {
      if (key == "model") {
        if (!parseNumber(value, n, 16) || n > 0xFF) return fail("model must be a hex byte such as FE");
        s.modelByte = static_cast<uint8_t>(n);
      } else if (key == "memory") {
        if (!parseNumber(value, n) || n < 64 || n > 640) return fail("memory must be 64 to 640 (K)");
        s.memoryK = static_cast<uint16_t>(n);
      } else if (key == "floppies") {
        if (!parseNumber(value, n) || n > 4) return fail("floppies must be 0 to 4");
        s.floppies = static_cast<int>(n);
      } else if (key == "printers") {
        if (!parseNumber(value, n) || n > 3) return fail("printers must be 0 to 3");
        s.printers = static_cast<int>(n);
      } else {
        return fail("unknown key '" + key + "' in [bios]");
      }
    } else if (section == "dos") {
      if (key == "path") {
        if (value.size() > 255) return fail("path is longer than 255 characters");
        s.dosPath = pcside::text::asciiUpper(value);
      } else if (key == "comspec") {
        if (value.size() > 127) return fail("comspec is longer than 127 characters");
        s.comspec = pcside::text::asciiUpper(value);
      } else if (key == "shell") {
        s.shellProgram = value;
      } else if (key == "start") {
        s.startDirectory = value;
      } else {
        return fail("unknown key '" + key + "' in [dos]");
      }
    } else if (section == "printer") {
      std::string err = parsePrinterKey(key, value, folder, s.printer);
      if (!err.empty()) return fail(err);
    } else if (section == "amiga") {
      std::string volume = pcside::text::asciiUpper(key);
      std::string option;
      if (size_t dot = volume.find('.'); dot != std::string::npos) {
        option = volume.substr(dot + 1);
        volume.erase(dot);
      }
      if (!volume.empty() && volume.back() == ':') volume.pop_back();
      if (volume.empty() || volume.size() > 30 ||
          !std::all_of(volume.begin(), volume.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return fail("an Amiga volume name is letters and digits, as in DH0");
      if (!option.empty()) {
        if (option != "SIDECARS") return fail("unknown setting '" + key + "' in [amiga]");
        AmigaSidecars mode;
        if (!parseSidecars(value, mode)) return fail(key + " must be uaem, \"uaem always\" or none");
        sidecars.push_back({volume, mode, lineNo});
        continue;
      }
      if (value.empty()) return fail("volume " + volume + ": needs a folder");
      for (const AmigaSetting& a : s.amiga)
        if (a.volume == volume) return fail("volume " + volume + ": is set twice");
      if (s.amiga.size() >= kAmigaVolumeCount) return fail("too many Amiga volumes");
      s.amiga.push_back({volume, absolute(folder, value)});
    } else if (section == "terminal") {
      if (key == "esc-timeout" || key == "esc_timeout") {
        if (!parseNumber(value, n) || n < 1 || n > 2000) return fail("esc-timeout must be 1 to 2000 (ms)");
        s.escTimeoutMs = static_cast<int>(n);
      } else if (key == "real-terminal" || key == "real_terminal") {
        if (value.size() >= sizeof(MachineState::realTerminalPrograms)) return fail("real-terminal: the list is too long");
        s.realTerminalPrograms = value;
      } else {
        return fail("unknown key '" + key + "' in [terminal]");
      }
    }
  }
  for (const SidecarSetting& side : sidecars) {
    auto volume = std::find_if(s.amiga.begin(), s.amiga.end(), [&](const AmigaSetting& a) { return a.volume == side.volume; });
    lineNo = side.lineNo;
    if (volume == s.amiga.end()) return fail("sidecars for " + side.volume + ": which has no folder");
    if (endsWithAdf(volume->path)) return fail("volume " + side.volume + ": is a disk image, it has no sidecars");
    volume->sidecars = side.mode;
  }
  for (const DriveSetting& d : s.drives) {
    if (d.path.empty()) {
      lineNo = 0;
      return fileName + ": drive " + std::string(1, d.letter) + ": has no path";
    }
    if (d.path.size() >= kHostPathSize) return fileName + ": the folder of drive " + std::string(1, d.letter) + ": is too long";
  }
  return "";
}

void applySettings(const MachineSettings& s, MachineState& m) {
  for (const DriveSetting& d : s.drives) {
    DriveSlot& slot = m.drives[d.letter - 'A'];
    std::memset(&slot, 0, sizeof slot);
    slot.kind = d.kind;
    slot.readOnly = d.readOnly;
    std::strncpy(slot.label, d.label.c_str(), sizeof slot.label - 1);
    slot.sizeBytes = d.sizeBytes;
    std::strncpy(slot.hostPath, d.path.c_str(), sizeof slot.hostPath - 1);
  }
  if (s.mono) {
    m.videoMode = 7;
    m.cursorStart = 12;
    m.cursorEnd = 13;
  }
  m.blinkAsBright = s.blinkAsBright;
  m.modelByte = s.modelByte;
  m.memoryKilobytes = s.memoryK;
  uint16_t eq = 0;
  if (s.floppies > 0) eq |= 1u | static_cast<uint16_t>((s.floppies - 1) << 6);
  eq |= static_cast<uint16_t>((s.mono ? 3u : 2u) << 4);
  eq |= static_cast<uint16_t>(s.printers << 14);
  m.equipmentWord = eq;
  std::strncpy(m.envPath, s.dosPath.c_str(), sizeof m.envPath - 1);
  std::strncpy(m.comspec, s.comspec.c_str(), sizeof m.comspec - 1);
  applyPrinterSettings(s.printer, m);
  for (size_t i = 0; i < s.amiga.size() && i < kAmigaVolumeCount; ++i) {
    std::strncpy(m.amiga[i].name, s.amiga[i].volume.c_str(), sizeof m.amiga[i].name - 1);
    std::strncpy(m.amiga[i].hostPath, s.amiga[i].path.c_str(), sizeof m.amiga[i].hostPath - 1);
    m.amiga[i].isImage = endsWithAdf(s.amiga[i].path) ? 1 : 0;
    m.amiga[i].sidecars = s.amiga[i].sidecars;
  }
  m.escTimeoutMs = static_cast<uint16_t>(s.escTimeoutMs);
  std::strncpy(m.realTerminalPrograms, s.realTerminalPrograms.c_str(), sizeof m.realTerminalPrograms - 1);
  // The first fixed drive is current at power-on, as DOS boots from it.
  m.currentDrive = 0;
  for (const DriveSetting& d : s.drives)
    if (d.kind == DriveKind::Fixed) {
      m.currentDrive = static_cast<uint8_t>(d.letter - 'A');
      break;
    }
}

}  // namespace pcside

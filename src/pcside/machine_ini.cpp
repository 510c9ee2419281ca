/*
 * Turns the text of machine.ini into a MachineSettings, and in a separate step copies that into
 * the machine state. IniReader goes through the lines once: a header chooses the section, and the
 * key lines after it go to the printer parser, the Amiga volume reader or the key table
 * accordingly. The first error ends the reading. Checks that need the whole file wait for finish,
 * after the last line. applySettings checks no ranges itself and relies on those the parsing has
 * enforced.
 */
#include "pcside/machine_ini.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "pcside/machine_ini_keys.h"
#include "pcside/text.h"

namespace pcside {
namespace {

std::string trim(std::string_view s) { return pcside::text::trim(s, " \t\r"); }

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

// A sidecars line held back until the whole file is read, since the line naming its volume may
// come later; lineNo lets a late error still point at it.
struct SidecarSetting {
  std::string volume;
  AmigaSidecars mode;
  size_t lineNo;
};

// The sections besides the drives', whose keys the key table, the printer
// settings or the Amiga volumes take.
constexpr const char* kSections[] = {"display", "bios", "dos", "printer", "amiga", "terminal"};

// Reads machine.ini line by line into the settings.
class IniReader {
 public:
  IniReader(const std::string& folder, const std::string& fileName, MachineSettings& s)
      : folder_(folder), fileName_(fileName), s_(s) {}

  std::string read(const std::string& text) {
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t nl = text.find('\n', pos);
      std::string line = trim(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
      // Without a further newline pos goes one beyond the size, which ends the loop; a text ending
      // in a newline gives one more empty line, which is skipped.
      pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
      ++lineNo_;
      if (line.empty() || line[0] == ';' || line[0] == '#') continue;
      std::string err = line[0] == '[' ? header(line) : keyLine(line);
      if (!err.empty()) return err;
    }
    return finish();
  }

 private:
  std::string fail(const std::string& what) const { return fileName_ + ":" + std::to_string(lineNo_) + ": " + what; }

  std::string header(const std::string& line) {
    if (line.back() != ']') return fail("section header without ]");
    std::string name = trim(line.substr(1, line.size() - 2));
    std::string l = text::asciiLower(name);
    // Cleared for every header, so that drive_ is set only while section_ is "drive" and no key
    // can reach the previous drive.
    drive_ = nullptr;
    if (l.rfind("drive", 0) == 0) return driveHeader(name);
    for (const char* known : kSections)
      if (l == known) return section_ = l, "";
    return fail("unknown section [" + name + "]");
  }

  std::string driveHeader(const std::string& name) {
    // Five is the length of "drive": [drive C], [Drive c:] and [driveC] all give the letter C.
    std::string letter = text::asciiUpper(trim(name.substr(5)));
    if (letter.size() == 2 && letter[1] == ':') letter.pop_back();
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'P')
      return fail("a drive section needs a letter A to P, as in [drive C]");
    for (const DriveSetting& d : s_.drives)
      if (d.letter == letter[0]) return fail("drive " + letter + ": is set twice");
    s_.drives.push_back(DriveSetting{});
    // The pointer into the vector stays good because only this method adds drives, and it takes a
    // new pointer after each push_back.
    drive_ = &s_.drives.back();
    drive_->letter = letter[0];
    section_ = "drive";
    return "";
  }

  std::string keyLine(const std::string& line) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("expected key = value");
    std::string key = text::asciiLower(trim(line.substr(0, eq)));
    std::string value = trim(line.substr(eq + 1));
    if (section_.empty()) return fail("'" + key + "' stands before any section");
    if (section_ == "printer") {
      std::string err = parsePrinterKey(key, value, folder_, s_.printer);
      return err.empty() ? "" : fail(err);
    }
    if (section_ == "amiga") return amigaKey(key, value);
    Place place{s_, drive_};
    // setKey answers in three ways: no value for an unknown key, an empty string for a key that
    // was set, and otherwise the reason for the refusal, to which fail adds file and line.
    std::optional<std::string> err = setKey(section_, key, value, folder_, place);
    if (!err) return fail("unknown key '" + key + "' in " + (section_ == "drive" ? "a drive section" : "[" + section_ + "]"));
    return err->empty() ? "" : fail(*err);
  }

  // [amiga] names volumes as its keys: VOLUME = folder or image, and
  // VOLUME.sidecars = how the folder keeps what a host file cannot.
  std::string amigaKey(const std::string& key, const std::string& value) {
    std::string volume = text::asciiUpper(key);
    std::string option;
    // The key is split at its first dot: "dh0.sidecars" gives volume DH0 and option SIDECARS,
    // while "dh0:" has no option, loses its colon and names a volume.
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
      sidecars_.push_back({volume, mode, lineNo_});
      return "";
    }
    if (value.empty()) return fail("volume " + volume + ": needs a folder");
    for (const AmigaSetting& a : s_.amiga)
      if (a.volume == volume) return fail("volume " + volume + ": is set twice");
    if (s_.amiga.size() >= kAmigaVolumeCount) return fail("too many Amiga volumes");
    s_.amiga.push_back({volume, absolute(folder_, value)});
    return "";
  }

  // What holds only for the whole file: sidecars of volumes that are
  // folders, a folder for every drive.
  std::string finish() {
    for (const SidecarSetting& side : sidecars_) {
      auto volume =
          std::find_if(s_.amiga.begin(), s_.amiga.end(), [&](const AmigaSetting& a) { return a.volume == side.volume; });
      // Moves the line number back to the sidecars line, so that fail names that line and not the
      // last of the file.
      lineNo_ = side.lineNo;
      if (volume == s_.amiga.end()) return fail("sidecars for " + side.volume + ": which has no folder");
      if (endsWithAdf(volume->path)) return fail("volume " + side.volume + ": is a disk image, it has no sidecars");
      volume->sidecars = side.mode;
    }
    for (const DriveSetting& d : s_.drives) {
      if (d.path.empty()) return fileName_ + ": drive " + std::string(1, d.letter) + ": has no path";
      if (d.path.size() >= kHostPathSize)
        return fileName_ + ": the folder of drive " + std::string(1, d.letter) + ": is too long";
    }
    return "";
  }

  const std::string& folder_;
  const std::string& fileName_;
  MachineSettings& s_;
  std::string section_;
  DriveSetting* drive_ = nullptr;
  size_t lineNo_ = 0;
  std::vector<SidecarSetting> sidecars_;
};

}  // namespace

std::string parseMachineIni(const std::string& text, const std::string& folder,
                            const std::string& fileName, MachineSettings& s) {
  // Starts from the defaults whatever s held; after an error s keeps what was read up to then.
  s = MachineSettings{};
  return IniReader(folder, fileName, s).read(text);
}

std::vector<std::string> machineIniSections() {
  std::vector<std::string> sections = {"drive"};
  sections.insert(sections.end(), std::begin(kSections), std::end(kSections));
  return sections;
}


void applySettings(const MachineSettings& s, MachineState& m) {
  for (const DriveSetting& d : s.drives) {
    DriveSlot& slot = m.drives[d.letter - 'A'];
    std::memset(&slot, 0, sizeof slot);
    slot.kind = d.kind;
    slot.readOnly = d.readOnly;
    // strncpy stops one byte short of the field, so the zero that ends a full-length string comes
    // from the memset above. The string copies further down need that last byte to be zero
    // already.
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
  // The BIOS equipment word: bit 0 says there are floppies, bits 6-7 hold their number less one,
  // bits 4-5 the video adapter and bits 14-15 the printers. Two floppies, colour and one printer
  // give 0x41 | 0x20 | 0x4000 = 0x4061. The key table's limits of 4 floppies and 3 printers keep
  // each count within its two bits.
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
  // First means first in the file, not the lowest letter: fixed drives D and then C make
  // currentDrive 3. A drive without a kind counts as fixed; with no fixed drive the value stays 0,
  // which is A.
  for (const DriveSetting& d : s.drives)
    if (d.kind == DriveKind::Fixed) {
      m.currentDrive = static_cast<uint8_t>(d.letter - 'A');
      break;
    }
}

}  // namespace pcside

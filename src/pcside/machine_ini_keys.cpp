/*
 * Reads one key of machine.ini by looking it up in a table. setKey finds the row for the section
 * and key, readValue turns the text into a Value as the row's kind says, and the row's store
 * function puts it into the settings or the drive that Place gives. A refused value changes no
 * setting and returns the row's message. Adding a key of a known kind takes a row and a field to
 * store it in, and machineIniKeys then lists it too.
 */
#include "pcside/machine_ini_keys.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "pcside/text.h"

namespace pcside {
namespace {

bool parseYesNo(const std::string& v, bool& out) {
  std::string l = pcside::text::asciiLower(v);
  if (l == "yes" || l == "true" || l == "1" || l == "on") return out = true, true;
  if (l == "no" || l == "false" || l == "0" || l == "off") return out = false, true;
  return false;
}

bool parseNumber(const std::string& v, unsigned long long& out, int base = 10) {
  if (v.empty()) return false;
  char* end = nullptr;
  // strtoull sets errno only on failure, so an old value must be cleared for the overflow test
  // below.
  errno = 0;
  out = std::strtoull(v.c_str(), &end, base);
  // The whole text must be a number, so "12x" is refused, and so is a leading minus sign, which
  // strtoull would accept and wrap to a huge value.
  return errno == 0 && end && *end == 0 && v[0] != '-';
}

// "20M" gives 20 * 1048576 = 20971520 bytes. With G the largest count is UINT64_MAX / 2^30 =
// 17179869183, and a lone "K" leaves no digits, which parseNumber refuses.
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

// How the value of a key is read.
enum class ValueKind {
  Number,     // decimal, low to high
  HexNumber,  // hexadecimal, low to high
  Size,       // bytes, or with K, M or G
  YesNo,
  Word,       // one of the key's words, in any case
  Text,       // at most `high` characters (0: any length)
  UpperText,  // the same, upper-cased
  Folder,     // a host path, relative to the machine folder; not empty
};

struct Word {
  const char* word;
  int value;
};

// readValue fills only the member that fits the row's kind, and store must read that one; the
// other keeps its default.
struct Value {
  unsigned long long number = 0;  // Number, HexNumber, Size, YesNo, Word
  std::string text;               // Text, UpperText, Folder
};

// One row of the table. For numbers low and high are the range, for texts high is the greatest
// length, and the other kinds ignore both. store is a plain function pointer, so its lambda can
// capture nothing and gets everything through its arguments.
struct KeySetting {
  const char* section;
  const char* key;
  const char* alias;  // another spelling of the key, or nullptr
  ValueKind kind;
  unsigned long long low, high;
  std::vector<Word> words;
  void (*store)(Place&, const Value&);
  // setKey hands this back as its result, where an empty string means success, so "" fits only
  // keys whose value cannot be refused, such as a Text with high 0.
  const char* message;  // what is wrong with a refused value; "{}" is the value
};

const std::vector<KeySetting>& keySettings() {
  using K = ValueKind;
  // Built at the first call and kept until the program ends, so the row pointers findKey gives out
  // stay valid. The drive rows write through p.drive, so a caller must pass a drive whenever the
  // section is "drive".
  static const std::vector<KeySetting> table = {
      {"drive", "path", nullptr, K::Folder, 0, 0, {},
       [](Place& p, const Value& v) { p.drive->path = v.text; }, "empty path"},
      {"drive", "kind", nullptr, K::Word, 0, 0,
       {{"floppy", int(DriveKind::Floppy)}, {"fixed", int(DriveKind::Fixed)}, {"jlink", int(DriveKind::JLink)},
        {"ram", int(DriveKind::Ram)}, {"image", int(DriveKind::Image)}},
       [](Place& p, const Value& v) { p.drive->kind = static_cast<DriveKind>(v.number); },
       "kind must be floppy, fixed, jlink, ram or image, not '{}'"},
      {"drive", "label", nullptr, K::UpperText, 0, 11, {},
       [](Place& p, const Value& v) { p.drive->label = v.text; }, "a volume label has at most 11 characters"},
      {"drive", "size", nullptr, K::Size, 0, 0, {},
       [](Place& p, const Value& v) { p.drive->sizeBytes = v.number; },
       "size must be a number of bytes, or with K, M or G"},
      {"drive", "readonly", "read-only", K::YesNo, 0, 0, {},
       [](Place& p, const Value& v) { p.drive->readOnly = v.number != 0; }, "readonly must be yes or no"},
      {"display", "adapter", nullptr, K::Word, 0, 0, {{"colour", 0}, {"color", 0}, {"mono", 1}, {"monochrome", 1}},
       [](Place& p, const Value& v) { p.settings.mono = v.number != 0; }, "adapter must be colour or mono"},
      {"display", "background", nullptr, K::Word, 0, 0, {{"blink", 0}, {"bright", 1}},
       [](Place& p, const Value& v) { p.settings.blinkAsBright = v.number != 0; },
       "background must be blink or bright"},
      {"bios", "model", nullptr, K::HexNumber, 0, 0xFF, {},
       [](Place& p, const Value& v) { p.settings.modelByte = static_cast<uint8_t>(v.number); },
       "model must be a hex byte such as FE"},
      {"bios", "memory", nullptr, K::Number, 64, 640, {},
       [](Place& p, const Value& v) { p.settings.memoryK = static_cast<uint16_t>(v.number); },
       "memory must be 64 to 640 (K)"},
      {"bios", "floppies", nullptr, K::Number, 0, 4, {},
       [](Place& p, const Value& v) { p.settings.floppies = static_cast<int>(v.number); }, "floppies must be 0 to 4"},
      {"bios", "printers", nullptr, K::Number, 0, 3, {},
       [](Place& p, const Value& v) { p.settings.printers = static_cast<int>(v.number); }, "printers must be 0 to 3"},
      {"dos", "path", nullptr, K::UpperText, 0, 255, {},
       [](Place& p, const Value& v) { p.settings.dosPath = v.text; }, "path is longer than 255 characters"},
      {"dos", "comspec", nullptr, K::UpperText, 0, 127, {},
       [](Place& p, const Value& v) { p.settings.comspec = v.text; }, "comspec is longer than 127 characters"},
      {"dos", "shell", nullptr, K::Text, 0, 0, {},
       [](Place& p, const Value& v) { p.settings.shellProgram = v.text; }, ""},
      {"dos", "start", nullptr, K::Text, 0, 0, {},
       [](Place& p, const Value& v) { p.settings.startDirectory = v.text; }, ""},
      {"terminal", "esc-timeout", "esc_timeout", K::Number, 1, 2000, {},
       [](Place& p, const Value& v) { p.settings.escTimeoutMs = static_cast<int>(v.number); },
       "esc-timeout must be 1 to 2000 (ms)"},
      {"terminal", "real-terminal", "real_terminal", K::Text, 0, sizeof(MachineState::realTerminalPrograms) - 1, {},
       [](Place& p, const Value& v) { p.settings.realTerminalPrograms = v.text; },
       "real-terminal: the list is too long"},
  };
  return table;
}

const KeySetting* findKey(const std::string& section, const std::string& key) {
  for (const KeySetting& k : keySettings())
    if (section == k.section && (key == k.key || (k.alias && key == k.alias))) return &k;
  return nullptr;
}

// The value as the key's kind reads it; false when it is not one.
bool readValue(const KeySetting& k, const std::string& text, const std::string& folder, Value& v) {
  switch (k.kind) {
    case ValueKind::Number:
    case ValueKind::HexNumber:
      // Hexadecimal may carry a 0x prefix, which strtoull takes in base 16: "FE" and "0xFE" both
      // give 254.
      return parseNumber(text, v.number, k.kind == ValueKind::HexNumber ? 16 : 10) && v.number >= k.low &&
             v.number <= k.high;
    case ValueKind::Size: {
      uint64_t bytes = 0;
      if (!parseSize(text, bytes)) return false;
      v.number = bytes;
      return true;
    }
    case ValueKind::YesNo: {
      bool yes = false;
      if (!parseYesNo(text, yes)) return false;
      v.number = yes;
      return true;
    }
    case ValueKind::Word: {
      // text:: still names the namespace here although a parameter has the same name, since a name
      // before :: is never looked up as a variable.
      std::string word = text::asciiLower(text);
      for (const Word& w : k.words)
        if (word == w.word) return v.number = static_cast<unsigned long long>(w.value), true;
      return false;
    }
    case ValueKind::Text:
    case ValueKind::UpperText:
      // An empty text is accepted, unlike an empty folder: "label =" sets an empty label.
      if (k.high && text.size() > k.high) return false;
      v.text = k.kind == ValueKind::UpperText ? text::asciiUpper(text) : text;
      return true;
    case ValueKind::Folder:
      if (text.empty()) return false;
      v.text = absolute(folder, text);
      return true;
  }
  return false;
}

std::string refused(const KeySetting& k, const std::string& value) {
  std::string message = k.message;
  if (size_t at = message.find("{}"); at != std::string::npos) message.replace(at, 2, value);
  return message;
}

}  // namespace

// Joins and nothing more: "amiga/ram" in /pc gives /pc/amiga/ram, and parts such as .. stay in the
// path.
std::string absolute(const std::string& folder, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return folder + "/" + path;
}

std::optional<std::string> setKey(const std::string& section, const std::string& key, const std::string& value,
                                  const std::string& folder, Place& place) {
  const KeySetting* k = findKey(section, key);
  if (!k) return std::nullopt;
  Value v;
  if (!readValue(*k, value, folder, v)) return refused(*k, value);
  k->store(place, v);
  return "";
}

// A name used in two sections comes twice, as path does for drive and dos; printer keys and Amiga
// volumes are not in this table.
std::vector<std::string> machineIniKeys() {
  std::vector<std::string> keys;
  for (const KeySetting& k : keySettings()) {
    keys.push_back(k.key);
    if (k.alias) keys.push_back(k.alias);
  }
  return keys;
}

}  // namespace pcside

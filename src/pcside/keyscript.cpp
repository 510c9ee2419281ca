/*
 * Turns the text of a key script into tokens that every program on the machine can read, and maps
 * characters and key names to BIOS keys. loadKeyScript parses into local buffers, then keepScript
 * copies them into the machine file as one block: the token array, directly followed by the
 * NUL-terminated dump paths. Readers find both parts again through scriptTokens and
 * scriptDumpPath, which work from the offset and counts kept in the machine state.
 */
#include "pcside/keyscript.h"

#include <array>
#include <cctype>
#include <cstring>
#include <vector>

namespace pcside {
namespace {

// Scan codes of the letters A..Z on the PC keyboard.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

struct NamedKey {
  const char* name;
  uint16_t code;
};

// Names match exactly, case included. A low byte of 0 marks a key without a character, which
// readKey delivers as two bytes.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 0x1C0D}, {"Esc", 0x011B},    {"Tab", 0x0F09},     {"ShiftTab", 0x0F00},
    {"Bksp", 0x0E08},  {"Up", 0x4800},     {"Down", 0x5000},    {"Left", 0x4B00},
    {"Right", 0x4D00}, {"Home", 0x4700},   {"End", 0x4F00},     {"PgUp", 0x4900},
    {"PgDn", 0x5100},  {"Ins", 0x5200},    {"Del", 0x5300},     {"CtrlHome", 0x7700},
    {"CtrlEnd", 0x7500},
};

}  // namespace

// Shifted and unshifted characters of one key share its scan code: '1' gives 0x0231 and '!' gives
// 0x0221. A character not listed here keeps scan code 0 and is passed on as the bare character.
uint16_t characterKeyCode(uint8_t c) {
  uint8_t scan = 0;
  if (std::isalpha(c)) scan = kLetterScan[std::toupper(c) - 'A'];
  else if (c >= '1' && c <= '9') scan = static_cast<uint8_t>(0x02 + (c - '1'));
  else if (c == '0') scan = 0x0B;
  else if (c == ' ') scan = 0x39;
  else if (c == 13) scan = 0x1C;
  else if (c == 27) scan = 0x01;
  else if (c == 9) scan = 0x0F;
  else if (c == 8) scan = 0x0E;
  else if (c == '-' || c == '_') scan = 0x0C;
  else if (c == '=' || c == '+') scan = 0x0D;
  else if (c == '\\' || c == '|') scan = 0x2B;
  else if (c == '.' || c == '>') scan = 0x34;
  else if (c == ',' || c == '<') scan = 0x33;
  else if (c == '/' || c == '?') scan = 0x35;
  else if (c == ';' || c == ':') scan = 0x27;
  else if (c == '[' || c == '{') scan = 0x1A;
  else if (c == ']' || c == '}') scan = 0x1B;
  else if (c == '\'' || c == '"') scan = 0x28;
  else if (c == '`' || c == '~') scan = 0x29;
  else if (c == '!') scan = 0x02;
  else if (c == '@') scan = 0x03;
  else if (c == '#') scan = 0x04;
  else if (c == '$') scan = 0x05;
  else if (c == '%') scan = 0x06;
  else if (c == '^') scan = 0x07;
  else if (c == '&') scan = 0x08;
  else if (c == '*') scan = 0x09;
  else if (c == '(') scan = 0x0A;
  else if (c == ')') scan = 0x0B;
  return static_cast<uint16_t>(scan << 8 | c);
}

// "F" alone is too short to count and "F0" gives 0, so callers must check the range. For
// "F4294967297" the number grows 4, 42, 429 and then stays at 429.
std::optional<int> functionKeyNumber(std::string_view name) {
  if (name.size() < 2 || name[0] != 'F') return std::nullopt;
  int n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    // Past 99 the number is out of range whatever follows; stop before it overflows.
    if (n <= 99) n = n * 10 + (name[i] - '0');
  }
  return n;
}

uint16_t scriptKeyCode(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (name == k.name) return k.code;
  if (std::optional<int> n = functionKeyNumber(name)) {
    // F1 gives 0x3B00 and F10 gives 0x4400; F0 and F11 are refused with 0.
    if (*n >= 1 && *n <= 10) return static_cast<uint16_t>((0x3A + *n) << 8);
    return 0;
  }
  if (name.size() == 5 && (name.substr(0, 4) == "Alt-" || name.substr(0, 4) == "Alt+")) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[4])));
    // Alt keys carry no character: "Alt-X" gives 0x2D00.
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kLetterScan[c - 'A'] << 8);
    return 0;
  }
  if (name.size() == 6 && (name.substr(0, 5) == "Ctrl-" || name.substr(0, 5) == "Ctrl+")) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
    // The character is the letter's place in the alphabet: "Ctrl-C" gives 0x2E03.
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kLetterScan[c - 'A'] << 8 | (c - 'A' + 1));
    return 0;
  }
  return 0;
}

namespace {

// Puts the parsed script into the machine, in the room of the last one
// when it fits.
bool keepScript(const std::vector<ScriptToken>& tokens, const std::string& pool) {
  MachineState& m = machine();
  size_t tokenBytes = tokens.size() * sizeof(ScriptToken);
  uint64_t need = tokenBytes + pool.size();
  // The file is grown before any script field changes, so a failure leaves the old script whole.
  // Offset 0 holds the machine state itself and can therefore stand for failure. Capacity is
  // rounded up to whole pages as growMachine does, so 5000 bytes needed gives 8192.
  if (need > m.scriptCapacity) {
    uint64_t at = growMachine(need);
    if (at == 0) return false;
    m.scriptAt = at;
    m.scriptCapacity = static_cast<uint32_t>((need + 4095) / 4096 * 4096);
  }
  // An empty script may have no room at all; scriptAt is then 0, and nothing must be copied to
  // that offset.
  if (need) {
    char* to = machineBytesAt(m.scriptAt);
    std::memcpy(to, tokens.data(), tokenBytes);
    std::memcpy(to + tokenBytes, pool.data(), pool.size());
  }
  m.scriptTokenCount = static_cast<uint32_t>(tokens.size());
  m.scriptPoolUsed = static_cast<uint32_t>(pool.size());
  m.scriptPosition = 0;
  return true;
}

}  // namespace

// Every parse error returns before keepScript is called, and headless is set only once the script
// is stored, so a bad script changes nothing in the machine.
std::string loadKeyScript(std::string_view script, const std::string& baseFolder) {
  std::vector<ScriptToken> tokens;
  std::string pool;
  bool now = false;
  // <now> marks just the next key and is used up by it. A dump in between does not use it up: in
  // "<now><dump:a>x" the x is still marked.
  auto addKey = [&](uint16_t key) -> bool {
    if (tokens.size() >= kMaxScriptTokens) return false;
    tokens.push_back({ScriptTokenKind::Key, static_cast<uint8_t>(now), key, 0});
    now = false;
    return true;
  };
  size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    // Enter therefore has to be written as <Enter>.
    if (c == '\n' || c == '\r') {  // line ends in a script file only separate keys
      ++i;
      continue;
    }
    // No key gives a NUL, and none may end the script's table early.
    if (c == '\0') return "a NUL byte at offset " + std::to_string(i);
    if (c != '<') {
      if (!addKey(characterKeyCode(static_cast<uint8_t>(c)))) return "key script too long";
      ++i;
      continue;
    }
    // Tested before the search for '>', so "<<Esc>" is the five plain characters '<', 'E', 's',
    // 'c' and '>', not the Esc key.
    if (i + 1 < script.size() && script[i + 1] == '<') {
      if (!addKey(characterKeyCode('<'))) return "key script too long";
      i += 2;
      continue;
    }
    // The first '>' closes the name, so a dump path cannot contain one.
    size_t close = script.find('>', i + 1);
    if (close == std::string_view::npos) return "unclosed < at offset " + std::to_string(i);
    std::string_view name = script.substr(i + 1, close - i - 1);
    i = close + 1;
    if (name == "now") {
      now = true;
      continue;
    }
    if (name.substr(0, 5) == "dump:") {
      std::string path(name.substr(5));
      if (path.empty()) return "<dump:> needs a file name";
      if (path[0] != '/' && !baseFolder.empty()) path = baseFolder + "/" + path;
      // Both limits are tested before either buffer grows; the extra byte is the path's
      // terminating NUL.
      if (pool.size() + path.size() + 1 > kScriptPoolSize || tokens.size() >= kMaxScriptTokens)
        return "key script too long";
      // The pool size before the append is where this path will start.
      tokens.push_back({ScriptTokenKind::Dump, 0, 0, static_cast<uint32_t>(pool.size())});
      pool.append(path.c_str(), path.size() + 1);
      continue;
    }
    uint16_t key = scriptKeyCode(name);
    // A well-formed function key that is out of range, such as F12, gets a message naming the
    // range.
    if (key == 0 && functionKeyNumber(name))
      return "unknown key <" + std::string(name) + ">: function keys are F1 to F10";
    if (key == 0) return "unknown key <" + std::string(name) + ">";
    if (!addKey(key)) return "key script too long";
  }
  if (!keepScript(tokens, pool)) return "key script too long for the machine";
  machine().headless = 1;
  return "";
}

// The pointer leads into the mapped file, so it must not be kept across a detach or the loading of
// another script.
const ScriptToken* scriptTokens() {
  const MachineState& m = machine();
  return m.scriptAt ? reinterpret_cast<const ScriptToken*>(machineBytesAt(m.scriptAt)) : nullptr;
}

const char* scriptDumpPath(const ScriptToken& token) {
  const MachineState& m = machine();
  if (token.poolOffset >= m.scriptPoolUsed) return "";
  // The pool starts right after the last token. With 3 tokens of 8 bytes and a poolOffset of 10,
  // the path is 34 bytes past scriptAt.
  return machineBytesAt(m.scriptAt) + m.scriptTokenCount * sizeof(ScriptToken) + token.poolOffset;
}

}  // namespace pcside

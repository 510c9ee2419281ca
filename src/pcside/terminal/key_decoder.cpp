/*
 * Decodes a terminal's byte stream into BIOS key codes. Bytes fed in collect in a pending buffer,
 * and drain repeatedly parses its front, queues the key found and erases what was used, until the
 * buffer is empty or holds only the start of a sequence. Such a start waits for more bytes or for
 * its deadline, after which expire forces a decision, so the caller has to watch deadline and call
 * expire as well as feed. Sequences too long to hold are skipped across reads.
 */
#include "pcside/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "pcside/cp437.h"
#include "pcside/terminal/bios_keys.h"

namespace pcside::terminal {
namespace {

constexpr char kEsc = 0x1B;

// The parameters of a sequence. Only the first few mean anything to a key,
// but a sequence may carry any number of them (and any run of digits): the
// rest are counted, and the last one is kept for SS3's modifier.
struct Params {
  static constexpr int kKept = 4;
  static constexpr int kMaxValue = 0xFFFFF;  // longer digit runs stay at this
  std::array<int, kKept> value{-1, -1, -1, -1};  // -1: not given
  int count = 0;
  int last = -1;
  // The fallback covers a missing field and an empty one alike: in ";5" field 0 is -1 and field 1
  // is 5.
  int get(int i, int fallback) const { return i < count && i < kKept && value[i] >= 0 ? value[i] : fallback; }
  int lastOr(int fallback) const { return last >= 0 ? last : fallback; }
};

// "1;5" -> {1, 5}; sub-parameters after ':' are ignored.
Params splitParams(std::string_view s) {
  Params p;
  int field = 0;
  int current = -1;
  bool inSub = false;
  auto endField = [&] {
    if (field < Params::kKept) p.value[field] = current;
    p.last = current;
  };
  for (char c : s) {
    if (c == ';') {
      endField();
      // Stops counting short of the largest int, so that count, one more than field, cannot
      // overflow.
      if (field < INT32_MAX - 1) ++field;
      current = -1;
      inSub = false;
      continue;
    }
    if (c == ':') inSub = true;
    if (inSub || c < '0' || c > '9') continue;
    // The cap keeps the next multiplication by ten within an int. In "1;5:3" the 3 is never added,
    // and the fields stay 1 and 5.
    current = std::min((current < 0 ? 0 : current) * 10 + (c - '0'), Params::kMaxValue);
  }
  endField();
  // endField has run once even for an empty text, which still counts as no parameters.
  p.count = s.empty() ? 0 : field + 1;
  return p;
}

// A character code with modifiers, as CSI u and xterm's modifyOtherKeys
// report keys (Ctrl+Tab, Shift+Enter, Ctrl+H apart from Backspace, ...).
uint16_t characterWithModifiers(int codepoint, Modifiers mods) {
  // These have their own variants in the key table, such as 0x9400 for Ctrl+Tab, which the
  // character rules would not give.
  switch (codepoint) {
    case 9: return biosKey(Key::Tab, mods);
    case 13: return biosKey(Key::Enter, mods);
    case 27: return biosKey(Key::Esc, mods);
    case 8: case 127: return biosKey(Key::Backspace, mods);
    default: break;
  }
  if (codepoint < 0x20) return 0;
  std::optional<uint8_t> code = unicodeToCp437(static_cast<char32_t>(codepoint));
  return code ? biosCharacter(*code, mods) : 0;
}

// The numbers have gaps, so each run is counted from its own start: 15 is F5, 17 is F6 and 21 is
// F10. Some numbers imply Shift, which is added to mods, so the caller must use mods only after
// this call.
std::optional<Key> tildeKey(int n, Family family, Modifiers& mods) {
  switch (n) {
    case 1: case 7: return Key::Home;
    case 2: return Key::Ins;
    case 3: return Key::Del;
    case 4: case 8: return Key::End;
    case 5: return Key::PgUp;
    case 6: return Key::PgDn;
    case 11: case 12: case 13: case 14: case 15:
      // Relies on the function keys standing in sequence in the Key enum.
      return static_cast<Key>(static_cast<int>(Key::F1) + n - 11);
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<Key>(static_cast<int>(Key::F6) + n - 17);
    case 23: case 24:
      // rxvt and the Linux console send Shift+F1/F2 as the codes of F11/F12.
      if (family == Family::Rxvt || family == Family::Linux) {
        mods.shift = true;
        return n == 23 ? Key::F1 : Key::F2;
      }
      return n == 23 ? Key::F11 : Key::F12;
    case 25: case 26:
      mods.shift = true;
      return n == 25 ? Key::F3 : Key::F4;
    case 28: case 29:
      mods.shift = true;
      return n == 28 ? Key::F5 : Key::F6;
    case 31: case 32: case 33: case 34:
      mods.shift = true;
      return static_cast<Key>(static_cast<int>(Key::F7) + n - 31);
    default:
      return std::nullopt;
  }
}

std::optional<Key> letterKey(char c) {
  switch (c) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    case 'P': return Key::F1;
    case 'Q': return Key::F2;
    case 'R': return Key::F3;
    case 'S': return Key::F4;
    default: return std::nullopt;
  }
}

// A pending text that is an Esc, or the start of a sequence right after one:
// it stays pending only for the short Esc timeout.
bool escapePrefixOnly(std::string_view p) {
  // Up to two Escs are taken off, so Esc, Esc Esc, Esc [ and Esc Esc [ get the short wait, while
  // Esc [ 1 is clearly a sequence and gets the longer one.
  if (!p.empty() && p[0] == kEsc) p.remove_prefix(1);
  if (!p.empty() && p[0] == kEsc) p.remove_prefix(1);
  return p.empty() || (p.size() == 1 && (p[0] == '[' || p[0] == 'O'));
}

}  // namespace

KeyDecoder::KeyDecoder(DecoderOptions options) : options_(std::move(options)) {}

void KeyDecoder::feed(std::string_view bytes, int64_t nowMs) {
  // Must come before the new bytes are added. With a timeout of 50 ms, an Esc at 0 followed by
  // "[A" at 30 is the Up key; at 60 the Esc has become a key of its own and "[A" is typed text.
  expire(nowMs);
  pending_.append(bytes);
  lastByteMs_ = nowMs;
  drain(false);
}

void KeyDecoder::expire(int64_t nowMs) {
  std::optional<int64_t> due = deadline();
  if (!due || nowMs < *due) return;
  cutOff_ = 0;  // what comes now is typed afresh
  drain(true);
}

std::optional<int64_t> KeyDecoder::deadline() const {
  // While a long sequence is being skipped the pending buffer is empty, yet the skipping must
  // still end if its final byte never arrives.
  if (cutOff_) return lastByteMs_ + kStalledSequenceMs;
  if (pending_.empty()) return std::nullopt;
  int wait = escapePrefixOnly(pending_) ? options_.escTimeoutMs : kStalledSequenceMs;
  return lastByteMs_ + wait;
}

std::optional<uint16_t> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  uint16_t k = keys_.front();
  keys_.pop_front();
  return k;
}

void KeyDecoder::drain(bool force) {
  while (!pending_.empty()) {
    if (cutOff_) {
      skipCutOff();
      continue;
    }
    Step s = parse(pending_, force);
    // Unfinished bytes stay in the buffer for the next feed; a forced parse always decides.
    if (s.status == Status::Incomplete) break;
    if (s.status == Status::Key && s.key) keys_.push_back(s.key);
    if (s.status == Status::CutOff) cutOff_ = s.introducer;
    // Erasing at least one byte guarantees that the loop moves on.
    pending_.erase(0, std::max<size_t>(s.length, 1));
  }
}

// The rest of a sequence dropped for its length, in whatever reads it comes
// in: skipped up to and with its final byte, so none of it is read as typing.
void KeyDecoder::skipCutOff() {
  auto inBody = [this](char c) {
    // '$' is left out of the CSI body because it can end a key sequence here, as in parseCsi.
    return cutOff_ == 'O' ? (c >= '0' && c <= '9') || c == ';' : c >= 0x20 && c <= 0x3F && c != '$';
  };
  size_t i = 0;
  while (i < pending_.size() && inBody(pending_[i])) ++i;
  if (i < pending_.size()) {
    char f = pending_[i];
    // The final byte is swallowed with the rest. Any other byte broke the sequence off and stays,
    // to be parsed as fresh input.
    if ((f >= 0x40 && f <= 0x7E) || (cutOff_ == '[' && f == '$')) ++i;
    cutOff_ = 0;
  }
  pending_.erase(0, i);
}

// The longest complete match wins, but as long as a longer sequence could still come of these
// bytes, the answer is to wait.
KeyDecoder::Step KeyDecoder::parseExtra(std::string_view b) const {
  const KeySequence* best = nullptr;
  bool longer = false;
  for (const KeySequence& k : options_.extra) {
    std::string_view s = k.bytes;
    if (b.substr(0, s.size()) == s) {
      if (!best || s.size() > best->bytes.size()) best = &k;
    } else if (s.size() > b.size() && s.substr(0, b.size()) == b) {
      longer = true;
    }
  }
  if (longer) return {Status::Incomplete, 0, 0};
  if (best) return {Status::Key, best->bytes.size(), best->key};
  // Here this means no match, and parse goes on to the built-in rules.
  return {Status::Dropped, 0, 0};
}

KeyDecoder::Step KeyDecoder::parse(std::string_view b, bool force) const {
  // Extra sequences are tried first, so they override the built-in meaning of the same bytes. When
  // forced, an unfinished one is passed over.
  if (!options_.extra.empty()) {
    Step e = parseExtra(b);
    if (e.status == Status::Key) return e;
    if (e.status == Status::Incomplete && !force) return e;
  }
  // The text must not be empty, which drain's loop condition ensures.
  if (b[0] != kEsc) return parseCharacter(b, 0, false, force);
  if (b.size() == 1) return force ? Step{Status::Key, 1, biosKey(Key::Esc, {})} : Step{Status::Incomplete, 0, 0};
  switch (b[1]) {
    case '[': return parseCsi(b, 2, false, force);
    case 'O': return parseSs3(b, 2, false, force);
    case kEsc:
      // Esc Esc [ ... is Alt with a sequence (rxvt, older xterms); otherwise the
      // first Esc is a key of its own and the second starts afresh.
      if (b.size() == 2 || (b.size() == 3 && force)) {
        if (!force) return {Status::Incomplete, 0, 0};
        // Only the first Esc is used up; the second starts the next round of drain.
        return {Status::Key, 1, biosKey(Key::Esc, {})};
      }
      if (b[2] == '[') return parseCsi(b, 3, true, force);
      if (b[2] == 'O') return parseSs3(b, 3, true, force);
      return {Status::Key, 1, biosKey(Key::Esc, {})};
    default:
      // Esc before an ordinary character is how terminals send Alt with it.
      return parseCharacter(b, 1, true, force);
  }
}

// at is the number of Esc bytes in front, and the step's length includes them.
KeyDecoder::Step KeyDecoder::parseCharacter(std::string_view b, size_t at, bool alt, bool force) const {
  uint8_t c = static_cast<uint8_t>(b[at]);
  Modifiers mods;
  mods.alt = alt;
  if (c < 0x20 || c == 0x7F) {
    uint16_t key = 0;
    if (!alt) key = biosByte(c);
    else if (c == 0x08 || c == 0x7F) key = biosKey(Key::Backspace, mods);
    else if (c == 0x0D) key = biosKey(Key::Enter, mods);
    else if (c == 0x09) key = biosKey(Key::Tab, mods);
    return {key ? Status::Key : Status::Dropped, at + 1, key};
  }
  if (c < 0x80) {
    uint16_t key = alt ? biosCharacter(c, mods) : biosByte(c);
    return {key ? Status::Key : Status::Dropped, at + 1, key};
  }
  // Without UTF-8 the byte itself is taken as the code point, as in Latin-1.
  char32_t cp = c;
  size_t length = 1;
  if (options_.utf8) {
    // The lead byte gives the length; 0x80 to 0xC1 and those above 0xF4 cannot start a character.
    // For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 is 0xE9, é.
    if (c >= 0xC2 && c <= 0xDF) length = 2;
    else if (c >= 0xE0 && c <= 0xEF) length = 3;
    else if (c >= 0xF0 && c <= 0xF4) length = 4;
    else return {Status::Dropped, at + 1, 0};
    cp = c & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < length; ++i) {
      if (at + i >= b.size()) return force ? Step{Status::Dropped, b.size(), 0} : Step{Status::Incomplete, 0, 0};
      uint8_t cont = static_cast<uint8_t>(b[at + i]);
      // The byte that does not fit is kept: C3 followed by A drops only the C3, and A is typed.
      if ((cont & 0xC0) != 0x80) return {Status::Dropped, at + i, 0};
      cp = cp << 6 | (cont & 0x3F);
    }
  }
  std::optional<uint8_t> code = unicodeToCp437(cp);
  uint16_t key = code ? biosCharacter(*code, mods) : 0;
  return {key ? Status::Key : Status::Dropped, at + length, key};
}

// at is the index just after the bracket. ESC [ 1 ; 5 A has the parameters "1;5" and the final
// byte A, which is Ctrl+Up, 0x8D00.
KeyDecoder::Step KeyDecoder::parseCsi(std::string_view b, size_t at, bool alt, bool force) const {
  if (at >= b.size())
    return force ? Step{Status::Key, at, biosCharacter('[', {false, true, false})} : Step{Status::Incomplete, 0, 0};
  Modifiers altOnly;
  altOnly.alt = alt;
  if (b[at] == '[') {  // the Linux console's F1-F5: ESC [ [ A .. E
    // Checked before the general scan, which would take the second bracket for a final byte.
    if (at + 1 >= b.size()) return force ? Step{Status::Dropped, b.size(), 0} : Step{Status::Incomplete, 0, 0};
    char c = b[at + 1];
    if (c >= 'A' && c <= 'E')
      return {Status::Key, at + 2, biosKey(static_cast<Key>(static_cast<int>(Key::F1) + (c - 'A')), altOnly)};
    return {Status::Dropped, at + 2, 0};
  }
  size_t j = at;
  while (j < b.size() && b[j] >= 0x30 && b[j] <= 0x3F) ++j;
  size_t paramsEnd = j;
  while (j < b.size() && b[j] >= 0x20 && b[j] <= 0x2F && b[j] != '$') ++j;
  if (j >= b.size()) {
    if (force) return {Status::Dropped, b.size(), 0};
    // The buffer must not grow without end, so an overlong sequence is given up and its introducer
    // remembered for skipCutOff.
    if (j - at > kMaxSequence) return {Status::CutOff, b.size(), 0, '['};
    return {Status::Incomplete, 0, 0};
  }
  char f = b[j];
  if (f == '$' || (f >= 0x40 && f <= 0x7E)) {
    // Intermediate bytes belong to no key known here, so the sequence is dropped whole, final byte
    // included.
    if (j != paramsEnd || j - at > kMaxSequence) return {Status::Dropped, j + 1, 0};
    uint16_t key = csiKey(b.substr(at, paramsEnd - at), f, alt);
    return {key ? Status::Key : Status::Dropped, j + 1, key};
  }
  // A byte that cannot stand in a sequence breaks it off; it is read afresh.
  return {Status::Dropped, j, 0};
}

uint16_t KeyDecoder::csiKey(std::string_view paramText, char final, bool alt) const {
  if (!paramText.empty() && std::strchr("<=>?", paramText[0])) return 0;  // replies, mouse reports
  Params p = splitParams(paramText);
  // The modifier is the second parameter and counts as 1 when left out.
  Modifiers mods = modifiersFromParameter(p.get(1, 1));
  mods.alt = mods.alt || alt;
  switch (final) {
    case '~': case '^': case '$': case '@': {
      int n = p.get(0, -1);
      if (n < 0) return 0;
      // 27;5;9 is character 9 with modifier 5: Ctrl+Tab.
      if (final == '~' && n == 27) {  // xterm modifyOtherKeys: 27;modifier;character
        Modifiers m = modifiersFromParameter(p.get(1, 1));
        m.alt = m.alt || alt;
        return characterWithModifiers(p.get(2, 0), m);
      }
      if (final == '^' || final == '@') mods.ctrl = true;  // rxvt
      if (final == '$' || final == '@') mods.shift = true;
      // Has to run before biosKey, since it may add Shift to mods.
      std::optional<Key> k = tildeKey(n, options_.family, mods);
      return k ? biosKey(*k, mods) : 0;
    }
    case 'Z':
      mods.shift = true;
      return biosKey(Key::Tab, mods);
    case 'a': case 'b': case 'c': case 'd':  // rxvt: Shift+arrows
      mods.shift = true;
      return biosKey(*letterKey(static_cast<char>(final - 'a' + 'A')), mods);
    case 'u': {
      Modifiers m = modifiersFromParameter(p.get(1, 1));
      m.alt = m.alt || alt;
      // Here the character comes first: 13;2 is Shift+Enter.
      return characterWithModifiers(p.get(0, 0), m);
    }
    default: {
      std::optional<Key> k = letterKey(final);
      return k ? biosKey(*k, mods) : 0;
    }
  }
}

KeyDecoder::Step KeyDecoder::parseSs3(std::string_view b, size_t at, bool alt, bool force) const {
  if (at >= b.size())
    return force ? Step{Status::Key, at, biosCharacter('O', {false, true, false})} : Step{Status::Incomplete, 0, 0};
  size_t j = at;
  while (j < b.size() && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';')) ++j;
  if (j >= b.size()) {
    if (force) return {Status::Dropped, b.size(), 0};
    if (j - at > kMaxSequence) return {Status::CutOff, b.size(), 0, 'O'};
    return {Status::Incomplete, 0, 0};
  }
  char f = b[j];
  if (f < 0x40 || f > 0x7E) return {Status::Dropped, j, 0};
  if (j - at > kMaxSequence) return {Status::Dropped, j + 1, 0};
  Params p = splitParams(b.substr(at, j - at));
  // The last parameter is the modifier, so ESC O 5 A and ESC O 1 ; 5 A both mean Ctrl+Up.
  Modifiers mods = modifiersFromParameter(p.lastOr(1));
  mods.alt = mods.alt || alt;
  uint16_t key = 0;
  if (std::optional<Key> k = letterKey(f)) {
    key = biosKey(*k, mods);
  } else if (f >= 'a' && f <= 'd') {  // rxvt: Ctrl+arrows
    mods.ctrl = true;
    key = biosKey(*letterKey(static_cast<char>(f - 'a' + 'A')), mods);
  } else if (f == 'M') {
    key = biosKey(Key::Enter, mods);
  } else {
    // The keypad in application mode.
    static constexpr std::string_view kFinals = "jklmnopqrstuvwxyX";
    // Matched by position with kFinals, so both must stay the same length: p is at index 6 and
    // gives 0.
    static constexpr std::string_view kCharacters = "*+,-./0123456789=";
    size_t i = kFinals.find(f);
    if (i != std::string_view::npos) key = biosCharacter(static_cast<uint8_t>(kCharacters[i]), mods);
  }
  return {key ? Status::Key : Status::Dropped, j + 1, key};
}

std::vector<uint16_t> decodeKeys(std::string_view bytes, const DecoderOptions& options) {
  KeyDecoder d(options);
  d.feed(bytes, 0);
  // A time far past any deadline forces out what is left, so a lone Esc at the end becomes a key.
  d.expire(INT64_MAX / 2);
  std::vector<uint16_t> keys;
  while (std::optional<uint16_t> k = d.next()) keys.push_back(*k);
  return keys;
}

}  // namespace pcside::terminal

/*
 * Keeps the terminal's state in a record inside the attached machine, where the next program can
 * pick it up. Without a machine, reads return nothing and writes do nothing. Flags and the lookup
 * value say which parts of the record count, so they are cleared before a part is rewritten or set
 * once it is complete.
 */
#include "pcside/terminal/hand_over.h"

#include <unistd.h>

#include <cstring>
#include <type_traits>

#include "pcside/machine.h"

namespace pcside::terminal::handover {
namespace {

// These are copied as raw bytes into fixed arrays of the record, so they must hold no pointers to
// owned data and must fit.
static_assert(std::is_trivially_copyable_v<ShownScreen> && sizeof(ShownScreen) <= kHandOverScreenBytes);
static_assert(std::is_trivially_copyable_v<termios> && sizeof(termios) <= kHandOverModesBytes);

TerminalHandOver* record() { return machineAttached() ? &machine().terminal : nullptr; }

void copyIn(char* to, uint16_t& size, std::string_view text) {
  // A longer sequence is cut at the record's capacity.
  size = static_cast<uint16_t>(std::min<size_t>(text.size(), kHandOverSequenceBytes));
  std::memcpy(to, text.data(), size);
}

}  // namespace

std::optional<HeldModes> held() {
  TerminalHandOver* r = record();
  if (!r || !r->held) return std::nullopt;
  HeldModes m;
  std::memcpy(&m.found, r->foundModes, sizeof m.found);
  // The stored size is capped again on reading, so a bad value cannot lead past the array.
  m.enter.assign(r->enter, std::min<size_t>(r->enterSize, kHandOverSequenceBytes));
  m.leave.assign(r->leave, std::min<size_t>(r->leaveSize, kHandOverSequenceBytes));
  return m;
}

void hold(const termios& found, std::string_view enter, std::string_view leave) {
  TerminalHandOver* r = record();
  if (!r) return;
  std::memcpy(r->foundModes, &found, sizeof found);
  copyIn(r->enter, r->enterSize, enter);
  copyIn(r->leave, r->leaveSize, leave);
  r->held = 1;
}

void release() {
  if (TerminalHandOver* r = record()) r->held = r->screenKnown = 0;
}

void leaveScreen(const std::optional<ShownScreen>& screen) {
  TerminalHandOver* r = record();
  if (!r) return;
  // Cleared first, so that the old screen no longer counts when the new one is unknown or still
  // being copied.
  r->screenKnown = 0;
  if (!screen) return;
  std::memcpy(r->screen, &*screen, sizeof *screen);
  r->screenLeftBy = getpid();
  r->screenKnown = 1;
}

std::optional<ShownScreen> takeScreen(bool fromAnother) {
  TerminalHandOver* r = record();
  if (!r || !r->held || !r->screenKnown) return std::nullopt;
  // A screen is used up by the attempt, even when the next line turns it down for coming from this
  // process.
  r->screenKnown = 0;
  if (fromAnother && r->screenLeftBy == getpid()) return std::nullopt;
  ShownScreen s;
  std::memcpy(&s, r->screen, sizeof s);
  return s;
}

std::optional<TerminfoFacts> handedTerminfo(uint64_t lookup) {
  TerminalHandOver* r = record();
  if (!r || lookup == 0 || r->terminfoLookup != lookup) return std::nullopt;
  TerminfoFacts facts;
  facts.found = r->terminfoFound != 0;
  facts.colours = r->terminfoColours;
  facts.cursorShape = r->terminfoCursorShape != 0;
  facts.cursorAddress = r->terminfoCursorAddress != 0;
  size_t size = std::min<size_t>(r->terminfoKeysSize, kHandOverTerminfoBytes);
  for (size_t at = 0; at < size;) {
    // Each entry is the key's low byte, its high byte, a length and that many bytes, so ESC [ A
    // takes 6. The first test keeps the subtraction in the second from wrapping around.
    if (size - at < 3 || size - at - 3 < r->terminfoKeys[at + 2]) return std::nullopt;  // damaged
    uint16_t key = static_cast<uint16_t>(r->terminfoKeys[at] | r->terminfoKeys[at + 1] << 8);
    size_t length = r->terminfoKeys[at + 2];
    facts.keys.push_back({std::string(reinterpret_cast<const char*>(&r->terminfoKeys[at + 3]), length), key});
    at += 3 + length;
  }
  return facts;
}

void handTerminfo(uint64_t lookup, const TerminfoFacts& facts) {
  TerminalHandOver* r = record();
  if (!r || lookup == 0) return;
  // 0 matches no lookup, so leaving early below makes the half-written record unusable. The real
  // value is stored last.
  r->terminfoLookup = 0;
  size_t size = 0;
  // A sequence's length must fit in one byte, hence the limit of 255.
  for (const KeySequence& k : facts.keys) {
    // Too much for the record: every program reads terminfo itself.
    if (k.bytes.size() > 255 || kHandOverTerminfoBytes - size < 3 + k.bytes.size()) return;
    r->terminfoKeys[size] = static_cast<uint8_t>(k.key);
    r->terminfoKeys[size + 1] = static_cast<uint8_t>(k.key >> 8);
    r->terminfoKeys[size + 2] = static_cast<uint8_t>(k.bytes.size());
    std::memcpy(&r->terminfoKeys[size + 3], k.bytes.data(), k.bytes.size());
    size += 3 + k.bytes.size();
  }
  r->terminfoKeysSize = static_cast<uint16_t>(size);
  r->terminfoFound = facts.found;
  r->terminfoColours = static_cast<uint8_t>(facts.colours);
  r->terminfoCursorShape = facts.cursorShape;
  r->terminfoCursorAddress = facts.cursorAddress;
  r->terminfoLookup = lookup;
}

}  // namespace pcside::terminal::handover

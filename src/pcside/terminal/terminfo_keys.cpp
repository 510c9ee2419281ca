/*
 * Loads a TERM value's terminfo entry through ncurses and turns it into plain facts: colours,
 * cursor abilities and key sequences paired with BIOS key codes. A table maps capability names to
 * keys, and each name the entry defines with two or more bytes becomes one sequence. The entry is
 * loaded and freed within one call, and ncurses' global current terminal is put back afterwards. A
 * separate hash identifies which description would be read, so that a caller can reuse earlier
 * facts.
 */
#include "pcside/terminal/terminfo_keys.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

#include "pcside/terminal/bios_keys.h"

namespace pcside::terminal {
namespace {

// One table row: the key a capability stands for. Function keys past F12 are taken as modified
// ones, so kf13 is Shift+F1 and kf25 is Ctrl+F1.
struct Capability {
  const char* name;
  Key key;
  Modifiers modifiers;
};

// The flags are, in order, Shift, Alt and Ctrl.
constexpr Modifiers kPlain{};
constexpr Modifiers kShift{true, false, false};
constexpr Modifiers kAlt{false, true, false};
constexpr Modifiers kCtrl{false, false, true};

// Standard names, and the extended names ncurses gives modified keys
// (2 Shift, 3 Alt, 5 Ctrl).
constexpr Capability kCapabilities[] = {
    {"kcuu1", Key::Up, kPlain},     {"kcud1", Key::Down, kPlain},   {"kcub1", Key::Left, kPlain},
    {"kcuf1", Key::Right, kPlain},  {"khome", Key::Home, kPlain},   {"kend", Key::End, kPlain},
    {"kpp", Key::PgUp, kPlain},     {"knp", Key::PgDn, kPlain},     {"kich1", Key::Ins, kPlain},
    {"kdch1", Key::Del, kPlain},    {"kcbt", Key::Tab, kShift},     {"kent", Key::Enter, kPlain},
    {"kf1", Key::F1, kPlain},       {"kf2", Key::F2, kPlain},       {"kf3", Key::F3, kPlain},
    {"kf4", Key::F4, kPlain},       {"kf5", Key::F5, kPlain},       {"kf6", Key::F6, kPlain},
    {"kf7", Key::F7, kPlain},       {"kf8", Key::F8, kPlain},       {"kf9", Key::F9, kPlain},
    {"kf10", Key::F10, kPlain},     {"kf11", Key::F11, kPlain},     {"kf12", Key::F12, kPlain},
    {"kf13", Key::F1, kShift},      {"kf14", Key::F2, kShift},      {"kf15", Key::F3, kShift},
    {"kf16", Key::F4, kShift},      {"kf17", Key::F5, kShift},      {"kf18", Key::F6, kShift},
    {"kf19", Key::F7, kShift},      {"kf20", Key::F8, kShift},      {"kf21", Key::F9, kShift},
    {"kf22", Key::F10, kShift},     {"kf25", Key::F1, kCtrl},       {"kf26", Key::F2, kCtrl},
    {"kf27", Key::F3, kCtrl},       {"kf28", Key::F4, kCtrl},       {"kf29", Key::F5, kCtrl},
    {"kf30", Key::F6, kCtrl},       {"kf31", Key::F7, kCtrl},       {"kf32", Key::F8, kCtrl},
    {"kf33", Key::F9, kCtrl},       {"kf34", Key::F10, kCtrl},      {"kLFT", Key::Left, kShift},
    {"kRIT", Key::Right, kShift},   {"kHOM", Key::Home, kShift},    {"kEND", Key::End, kShift},
    {"kDC", Key::Del, kShift},      {"kIC", Key::Ins, kShift},      {"kNXT", Key::PgDn, kShift},
    {"kPRV", Key::PgUp, kShift},    {"kUP5", Key::Up, kCtrl},       {"kDN5", Key::Down, kCtrl},
    {"kLFT5", Key::Left, kCtrl},    {"kRIT5", Key::Right, kCtrl},   {"kHOM5", Key::Home, kCtrl},
    {"kEND5", Key::End, kCtrl},     {"kPRV5", Key::PgUp, kCtrl},    {"kNXT5", Key::PgDn, kCtrl},
    {"kDC5", Key::Del, kCtrl},      {"kIC5", Key::Ins, kCtrl},      {"kUP3", Key::Up, kAlt},
    {"kDN3", Key::Down, kAlt},      {"kLFT3", Key::Left, kAlt},     {"kRIT3", Key::Right, kAlt},
    {"kHOM3", Key::Home, kAlt},     {"kEND3", Key::End, kAlt},      {"kPRV3", Key::PgUp, kAlt},
    {"kNXT3", Key::PgDn, kAlt},     {"kDC3", Key::Del, kAlt},       {"kIC3", Key::Ins, kAlt},
};

// tigetstr has two ways to fail: null for an absent or cancelled capability, -1 for a name that is
// no string capability. Both become null here, so callers need one test.
const char* stringCapability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
  return s;
}

}  // namespace

uint64_t terminfoLookup(const std::string& term) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a over each value, with whether it is set
  auto mix = [&hash](const char* value) {
    // Mixing in 1 or 0 first keeps a variable set to nothing apart from one not set at all.
    hash = (hash ^ (value ? 1u : 0u)) * 0x100000001b3ull;
    for (const char* p = value; p && *p; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 0x100000001b3ull;
    // The closing byte marks where a value ends, so "ab" then "c" does not hash the same bytes as
    // "a" then "bc".
    hash = (hash ^ 0xFFu) * 0x100000001b3ull;
  };
  mix(term.c_str());
  for (const char* name : {"TERMINFO", "TERMINFO_DIRS", "HOME"}) mix(std::getenv(name));
  // The result is never 0.
  return hash ? hash : 1;
}

TerminfoFacts readTerminfo(const std::string& term, int fd) {
  TerminfoFacts facts;
  if (term.empty()) return facts;
  int error = 0;
  // cur_term is global to ncurses; both ways out below put it back, so a terminal set up elsewhere
  // in the process stays current.
  TERMINAL* saved = cur_term;
  cur_term = nullptr;
  // Passing &error matters: with a null pointer there, setupterm prints a message and exits the
  // program on failure.
  if (setupterm(const_cast<char*>(term.c_str()), fd, &error) != OK) {
    cur_term = saved;
    return facts;
  }
  facts.found = true;
  int colours = tigetnum(const_cast<char*>("colors"));
  // A missing count comes back negative and gives 8; 88 or 256 colours are cut to 16.
  facts.colours = colours >= 16 ? 16 : 8;
  facts.cursorShape = stringCapability("Ss") != nullptr;
  facts.cursorAddress = stringCapability("cup") != nullptr;
  for (const Capability& c : kCapabilities) {
    const char* s = stringCapability(c.name);
    // Single bytes (Backspace as 8 or 127, ...) the decoder knows already.
    if (s && s[0] && s[1]) facts.keys.push_back({s, biosKey(c.key, c.modifiers)});
  }
  // The strings from tigetstr live in this entry, so all look-ups must come before it is freed.
  del_curterm(cur_term);
  cur_term = saved;
  return facts;
}

}  // namespace pcside::terminal

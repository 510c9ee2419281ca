/*
 * Builds the terminal's traits in two layers: fixed knowledge for the family TERM names, then what
 * terminfo adds. A known family keeps its built-in colours and cursor codes and gains only keys
 * its decoder misreads, while any other terminal takes all of these from terminfo. For a quick
 * first frame a known family can put the terminfo step off, and addTerminfoKeys then completes the
 * same traits object.
 */
#include "pcside/terminal/traits.h"

#include <cstdlib>

#include "pcside/terminal/hand_over.h"
#include "pcside/terminal/terminfo_keys.h"

namespace pcside::terminal {

TerminalTraits builtInTraits(const std::string& term, bool utf8) {
  TerminalTraits t;
  t.family = familyOf(term);
  t.render.utf8 = utf8;
  t.keys.utf8 = utf8;
  t.keys.family = t.family;
  switch (t.family) {
    case Family::Xterm:
      t.render.colours = 16;
      t.metaSendsEscape = true;
      break;
    case Family::Tmux: {
      // tmux takes the bright colours whatever TERM says; plain screen may not.
      bool tmux = term.find("tmux") != std::string::npos || std::getenv("TMUX") != nullptr;
      // Plain "screen" outside tmux gets 8 colours, "screen-256color" gets 16.
      t.render.colours = tmux || term.find("256color") != std::string::npos ? 16 : 8;
      break;
    }
    case Family::Rxvt:
      t.render.colours = 16;
      break;
    case Family::Linux:
      t.render.colours = 8;
      t.render.shapeCodes = ShapeCodes::LinuxConsole;
      t.alternateScreen = false;
      break;
    case Family::Other:
      t.render.colours = 8;
      t.render.shapeCodes = ShapeCodes::None;
      break;
  }
  return t;
}

std::vector<KeySequence> keysBeyondBuiltIn(const std::vector<KeySequence>& terminfoKeys,
                                           const DecoderOptions& builtIn) {
  std::vector<KeySequence> extra;
  for (const KeySequence& k : terminfoKeys) {
    std::vector<uint16_t> read = decodeKeys(k.bytes, builtIn);
    // Of the sequences that decode to exactly one key, only a two-byte Esc pair can override the
    // built-in reading; a longer one is dropped even if terminfo names another key.
    bool differs = read.size() != 1 || (read[0] != k.key && k.bytes.size() == 2 && k.bytes[0] == '\x1b');
    if (differs) extra.push_back(k);
  }
  return extra;
}

namespace {

// terminfo is read once a machine: a child of ours takes what the first
// program read (setupterm costs more than the rest of a start's terminal).
TerminfoFacts terminfoOnce(const std::string& term, int fd) {
  uint64_t lookup = terminfoLookup(term);
  if (std::optional<TerminfoFacts> handed = handover::handedTerminfo(lookup)) return *std::move(handed);
  TerminfoFacts facts = readTerminfo(term, fd);
  // A failed read is handed on too, with found still false.
  handover::handTerminfo(lookup, facts);
  return facts;
}

}  // namespace

TerminalTraits traitsFor(const std::string& term, bool utf8, int fd) {
  TerminalTraits t = builtInTraits(term, utf8);
  if (term == "dumb") t.drawsScreen = false;
  TerminfoFacts facts = terminfoOnce(term, fd);
  if (!facts.found) return t;
  if (!facts.cursorAddress) t.drawsScreen = false;
  if (t.family != Family::Other) {
    // Compared before extra is filled, so against the built-in reading.
    t.keys.extra = keysBeyondBuiltIn(facts.keys, t.keys);
    return t;
  }
  t.render.colours = facts.colours;
  t.render.shapeCodes = facts.cursorShape ? ShapeCodes::Decscusr : ShapeCodes::None;
  t.keys.extra = std::move(facts.keys);
  return t;
}

TerminalTraits traitsForFirstFrame(const std::string& term, bool utf8, int fd) {
  // Such a terminal cannot wait: its colours, cursor codes and whether it can draw at all come
  // from terminfo.
  if (familyOf(term) == Family::Other) return traitsFor(term, utf8, fd);
  TerminalTraits t = builtInTraits(term, utf8);
  t.keysFromTerminfoLater = true;
  return t;
}

void addTerminfoKeys(TerminalTraits& t, const std::string& term, int fd) {
  if (!t.keysFromTerminfoLater) return;
  // Cleared before the read, so a second call does nothing even when no description was found.
  t.keysFromTerminfoLater = false;
  TerminfoFacts facts = terminfoOnce(term, fd);
  if (facts.found) t.keys.extra = keysBeyondBuiltIn(facts.keys, t.keys);
}

}  // namespace pcside::terminal

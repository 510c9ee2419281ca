// Everything the presenter and the decoder need to know about the terminal,
// from TERM, the locale and (for unusual TERM values) terminfo.
#pragma once

#include <string>

#include "pcside/terminal/key_decoder.h"
#include "pcside/terminal/renderer.h"
#include "pcside/terminal/terminal_kind.h"

namespace pcside::terminal {

struct TerminalTraits {
  Family family = Family::Xterm;
  RenderOptions render;
  DecoderOptions keys;
  bool alternateScreen = true;   // the Linux console has none: we clear instead
  bool metaSendsEscape = false;  // xterm: CSI ?1036h while we run, restored after
  bool drawsScreen = true;       // false: it cannot place the cursor (TERM=dumb)
  bool keysFromTerminfoLater = false;  // see traitsForFirstFrame
};

// fd: the terminal (terminfo's size look-up); -1 when there is none.
TerminalTraits traitsFor(const std::string& term, bool utf8, int fd);

// The same for a terminal about to show its first frame: a known family's
// sequences are built in, so what terminfo adds (keys beyond the built-in
// table) waits for addTerminfoKeys, before the first input is read.
TerminalTraits traitsForFirstFrame(const std::string& term, bool utf8, int fd);
void addTerminfoKeys(TerminalTraits& traits, const std::string& term, int fd);

// The built-in knowledge alone (no terminfo), for the known families.
TerminalTraits builtInTraits(const std::string& term, bool utf8);

// Of the keys terminfo gives a known family's terminal, those the built-in
// decoder reads otherwise: no key, several keys, or Alt with a key where
// terminfo means another (the Linux console's Shift+Tab is Esc Tab). Where
// both give one key, the built-in reading stays.
std::vector<KeySequence> keysBeyondBuiltIn(const std::vector<KeySequence>& terminfoKeys,
                                           const DecoderOptions& builtIn);

}  // namespace pcside::terminal

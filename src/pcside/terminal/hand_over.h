// The terminal between programs of ours on one machine.
//
// The first program of ours to present sets the terminal up (raw modes,
// alternate screen, autowrap off) and keeps in the machine how to give it
// back. A child of ours finds it held, takes over without setting anything
// up, continues from the screen its parent left and, when it ends, leaves
// its own screen for the parent. So a hand-over costs only the cells that
// change. A host program given the real terminal releases it: whoever takes
// it next sets it up and paints it anew.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "pcside/terminal/renderer.h"
#include "pcside/terminal/terminfo_keys.h"

namespace pcside::terminal::handover {

// The terminal is set up by a program of ours: its modes as that program
// found them and the sequences that enter and leave our screen.
struct HeldModes {
  termios found{};
  std::string enter, leave;
};
std::optional<HeldModes> held();
void hold(const termios& found, std::string_view enter, std::string_view leave);
// Nothing of ours holds the terminal any more (it was given back).
void release();

// Leaves what the terminal shows for the next program (nothing: unknown).
void leaveScreen(const std::optional<ShownScreen>& screen);
// Takes what the last program left; from here it is unknown until left again.
// fromAnother: only a screen another process left counts (a child of ours
// that never presented may have written anything on the terminal).
std::optional<ShownScreen> takeScreen(bool fromAnother);

// What terminfo says for `lookup` (see terminfoLookup), as a program of
// ours on this machine read it; nothing when none did or it did not fit.
std::optional<TerminfoFacts> handedTerminfo(uint64_t lookup);
void handTerminfo(uint64_t lookup, const TerminfoFacts& facts);

}  // namespace pcside::terminal::handover

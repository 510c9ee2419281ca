#include "pcside/terminal/hand_over.h"

#include <unistd.h>

#include <cstring>
#include <type_traits>

#include "pcside/machine.h"

namespace pcside::terminal::handover {
namespace {

static_assert(std::is_trivially_copyable_v<ShownScreen> && sizeof(ShownScreen) <= kHandOverScreenBytes);
static_assert(std::is_trivially_copyable_v<termios> && sizeof(termios) <= kHandOverModesBytes);

TerminalHandOver* record() { return machineAttached() ? &machine().terminal : nullptr; }

void copyIn(char* to, uint16_t& size, std::string_view text) {
  size = static_cast<uint16_t>(std::min<size_t>(text.size(), kHandOverSequenceBytes));
  std::memcpy(to, text.data(), size);
}

}  // namespace

std::optional<HeldModes> held() {
  TerminalHandOver* r = record();
  if (!r || !r->held) return std::nullopt;
  HeldModes m;
  std::memcpy(&m.found, r->foundModes, sizeof m.found);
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
  r->screenKnown = 0;
  if (!screen) return;
  std::memcpy(r->screen, &*screen, sizeof *screen);
  r->screenLeftBy = getpid();
  r->screenKnown = 1;
}

std::optional<ShownScreen> takeScreen(bool fromAnother) {
  TerminalHandOver* r = record();
  if (!r || !r->held || !r->screenKnown) return std::nullopt;
  r->screenKnown = 0;
  if (fromAnother && r->screenLeftBy == getpid()) return std::nullopt;
  ShownScreen s;
  std::memcpy(&s, r->screen, sizeof s);
  return s;
}

}  // namespace pcside::terminal::handover

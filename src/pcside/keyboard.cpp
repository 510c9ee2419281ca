/*
 * Hands the running program its keys, from the machine's script in a headless run and from the
 * terminal otherwise. readKey cuts the 16-bit key that readBiosKey returns into bytes, while
 * keyPressed and waitForKey look ahead. A terminal key taken by looking ahead is parked in
 * g_waiting, which readBiosKey empties before it reads the terminal again.
 */
#include "pcside/keyboard.h"

#include "pcside/dump.h"
#include "pcside/halt.h"
#include "pcside/keyscript.h"
#include "pcside/machine.h"
#include "pcside/terminal/terminal.h"

namespace pcside::keyboard {
namespace {

// -1 means none, so that a scan code of 0 can still be pending.
int g_pendingScan = -1;
std::optional<uint16_t> g_waiting;  // a terminal key seen by keyPressed

// Writes the dumps that stand before the next script key.
void runDumpsAhead(MachineState& m) {
  const ScriptToken* tokens = scriptTokens();
  while (m.scriptPosition < m.scriptTokenCount && tokens[m.scriptPosition].kind == ScriptTokenKind::Dump) {
    writeScreenDump(scriptDumpPath(tokens[m.scriptPosition]));
    ++m.scriptPosition;
  }
}

// Skips dumps without writing them or moving scriptPosition, so polling for a key changes nothing.
const ScriptToken* nextScriptKey(const MachineState& m) {
  const ScriptToken* tokens = scriptTokens();
  for (uint32_t i = m.scriptPosition; i < m.scriptTokenCount; ++i)
    if (tokens[i].kind == ScriptTokenKind::Key) return &tokens[i];
  return nullptr;
}

// The code the run is ending with, else 124 (nobody can type).
int endedByUser() { return terminal::endRequested() ? terminal::endCode() : 124; }

}  // namespace

uint16_t readBiosKey() {
  MachineState& m = machine();
  if (m.headless) {
    // Dumps go first, so they show the screen as it stands when the program asks for its next key;
    // those after the last key are still written before the halt.
    runDumpsAhead(m);
    if (m.scriptPosition >= m.scriptTokenCount) halt(124);
    return scriptTokens()[m.scriptPosition++].key;
  }
  if (g_waiting) {
    uint16_t k = *g_waiting;
    g_waiting.reset();
    return k;
  }
  terminal::presentNow();
  auto key = terminal::readKey(-1);
  if (!key) halt(endedByUser());  // or no terminal and no script: nobody can type
  return *key;
}

uint8_t readKey() {
  if (g_pendingScan >= 0) {
    uint8_t scan = static_cast<uint8_t>(g_pendingScan);
    g_pendingScan = -1;
    return scan;
  }
  uint16_t key = readBiosKey();
  uint8_t ch = key & 0xFF;
  // Up is 0x4800: this call returns 0 and the next one 0x48.
  if (ch == 0) g_pendingScan = key >> 8;
  return ch;
}

bool keyPressed() {
  if (g_pendingScan >= 0) return true;
  MachineState& m = machine();
  if (m.headless) {
    const ScriptToken* t = nextScriptKey(m);
    return t && t->now;
  }
  if (g_waiting) return true;
  if (!terminal::keyWaiting()) {
    // A program that only polls would otherwise never notice that the run is ending.
    if (terminal::endRequested()) halt(terminal::endCode());
    return false;
  }
  g_waiting = terminal::readKey(0);
  return g_waiting.has_value();
}

bool waitForKey(int milliseconds) {
  if (keyPressed()) return true;
  if (machine().headless) return false;
  terminal::presentNow();
  g_waiting = terminal::readKey(milliseconds);
  if (!g_waiting && terminal::endRequested()) halt(terminal::endCode());
  return g_waiting.has_value();
}

void reset() {
  g_pendingScan = -1;
  g_waiting.reset();
}

}  // namespace pcside::keyboard

// Placeholder until the presenter and key decoder land: no terminal.
#include "pcside/terminal/terminal.h"

namespace pcside::terminal {
bool open() { return false; }
void close() {}
bool isOpen() { return false; }
void present() {}
void presentNow() {}
std::optional<uint16_t> readKey(int) { return std::nullopt; }
bool keyWaiting() { return false; }
void bell() {}
void beforeChild() {}
void afterChild() {}
}  // namespace pcside::terminal

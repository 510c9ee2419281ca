#include "outside/janus/report.h"

#include <string>

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/runtime.h"

namespace janus {
namespace {

// Bright red on black; bright white on red for a screen that is already
// bright red on black.
constexpr uint8_t kFailureColour = 0x0C;
constexpr const char* kFailureSequence = "\x1b[0;1;31;40m";
constexpr const char* kFallbackSequence = "\x1b[0;1;37;41m";

}  // namespace

void reportLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  size_t done = 0;
  pcside::dos::writeFile(1, line.data(), line.size(), done);
}

void reportFailure(std::string_view program, std::string_view text) {
  std::string line(program);
  line += ": ";
  line += text;
  reportFailureText(line);
}

void reportFailureText(std::string_view text) {
  uint8_t screen = pcside::console::dosOutputAttribute();
  bool redScreen = screen == kFailureColour || pcside::console::startAttribute() == kFailureColour;
  // The colour is put back before the line end: later output (and a scroll
  // the line end causes) keeps the screen's colours again instead of
  // staying in the failure colour.
  std::string line = redScreen ? kFallbackSequence : kFailureSequence;
  line += text;
  pcside::console::dosWriteInPassingColour(line);
  pcside::console::dosWrite("\r\n");
}

void fail(std::string_view program, std::string_view text, int exitCode) {
  reportFailure(program, text);
  pcside::halt(exitCode);
}

}  // namespace janus

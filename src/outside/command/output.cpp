/*
 * Sends text either to DOS handle 1, where it follows the redirection in force, or to the console.
 * The line forms join the text and its CR LF first, so that both go out in one call.
 */
#include "outside/command/output.h"

#include <string>

#include "outside/janus/report.h"
#include "pcside/console.h"
#include "pcside/dos/dos.h"

namespace command {

void writeOut(std::string_view text) {
  size_t done = 0;
  pcside::dos::writeFile(1, text.data(), text.size(), done);
}

void writeOutLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  writeOut(line);
}

void screenWrite(std::string_view text) { pcside::console::dosWrite(text); }

void screenLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  screenWrite(line);
}

void reportError(std::string_view text) { janus::reportFailureText(text); }

}  // namespace command

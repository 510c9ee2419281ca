/*
 * Builds printed lines as bytes and sends them to the printer.
 */
#include "shell/commands/printer_output.h"

#include "pcside/dos/dos.h"
#include "pcside/printer/lpt1.h"
#include "shell/state.h"

namespace varnok {
namespace {

constexpr char kBackspace = 8;
const std::string kLineEnd = "\r\n";

}  // namespace

std::string PlainLine(std::string_view text) { return std::string(text) + kLineEnd; }

std::string EmphasisedLine(std::string_view text) {
  if (text.empty()) return std::string(" ") + kBackspace + kLineEnd;
  std::string bytes(text);
  // Backs up to the start to strike the text twice: "Hi" becomes Hi, two backspaces, Hi, a
  // backspace, a blank and CR LF.
  bytes.append(text.size(), kBackspace);
  bytes += text;
  bytes += kBackspace;
  bytes += ' ';
  return bytes + kLineEnd;
}

bool SendToPrinter(std::string_view bytes) {
  if (bytes.empty()) return true;
  if (PrinterHandle < 0) return pcside::printer::write(bytes.data(), bytes.size());
  size_t done = 0;
  // A short write counts as a failure even when the call reports no error.
  return pcside::dos::writeFile(PrinterHandle, bytes.data(), bytes.size(), done) == 0 && done == bytes.size();
}

void EndPrintJob() { pcside::printer::endJob(); }

}  // namespace varnok

/*
 * Builds one command line from BIOS keys, showing each change on the screen as it happens.
 * LineBuffer keeps the new line and a position in the previous one, the template; typing, erasing
 * and copying move both together, while Del moves the position alone. readCommandLine feeds it
 * keys until Enter or Ctrl-C.
 */
#include "outside/command/line_editor.h"

#include "outside/command/output.h"
#include "pcside/console.h"
#include "pcside/keyboard.h"

namespace command {
namespace {

// BIOS keys as scan code << 8 | character.
constexpr uint16_t kLeft = 0x4B00, kRight = 0x4D00, kF1 = 0x3B00, kF3 = 0x3D00, kDel = 0x5300;

class LineBuffer {
 public:
  explicit LineBuffer(const std::string& lineTemplate) : template_(lineTemplate) {}

  // A typed character also uses up one of the template: with "DIR A:" as template, typing X and
  // pressing F3 gives "XIR A:". The position may run past the template's end, which the copying
  // checks for.
  void type(char c) {
    if (line_.size() >= kLineLimit) {
      pcside::console::bell();
      return;
    }
    line_ += c;
    ++templatePos_;
    screenWrite(std::string_view(&line_.back(), 1));
  }
  void erase() {
    if (line_.empty()) return;
    line_.pop_back();
    if (templatePos_ > 0) --templatePos_;
    screenWrite("\b \b");
  }
  void copyFromTemplate(bool all) {
    do {
      // Tested here as well as in type(), so that F3 stops quietly at the limit instead of
      // sounding the bell.
      if (templatePos_ >= template_.size() || line_.size() >= kLineLimit) return;
      type(template_[templatePos_]);
    } while (all);
  }
  void skipTemplate() {
    if (templatePos_ < template_.size()) ++templatePos_;
  }
  void abandon() {
    screenWrite("\\\r\n");
    line_.clear();
    templatePos_ = 0;
  }
  const std::string& line() const { return line_; }

 private:
  const std::string& template_;
  std::string line_;
  size_t templatePos_ = 0;
};

}  // namespace

std::optional<std::string> readCommandLine(std::string& lineTemplate) {
  LineBuffer buffer(lineTemplate);
  for (;;) {
    uint16_t key = pcside::keyboard::readBiosKey();
    uint8_t c = key & 0xFF;
    // A key without a character has a zero low byte and is told apart by its scan code in the high
    // byte.
    if (c == 0) {
      switch (key & 0xFF00) {
        case kLeft: buffer.erase(); break;
        case kRight:
        case kF1: buffer.copyFromTemplate(false); break;
        case kF3: buffer.copyFromTemplate(true); break;
        case kDel: buffer.skipTemplate(); break;
        default: break;
      }
      continue;
    }
    switch (c) {
      case 13:
        screenWrite("\r\n");
        // The buffer refers to this same string as its template, so it is replaced only when
        // editing is over.
        lineTemplate = buffer.line();
        return buffer.line();
      case 8: buffer.erase(); break;
      case 27: buffer.abandon(); break;
      case 3:
        screenWrite("^C\r\n");
        return std::nullopt;
      case 9: buffer.type(' '); break;
      default:
        if (c >= 32) buffer.type(static_cast<char>(c));
        break;
    }
  }
}

}  // namespace command

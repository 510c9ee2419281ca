#include "shell/configuration.h"

#include <string>

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/runtime.h"
#include "shell/state.h"
#include "shell/uppercase.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

constexpr size_t kMaxValueLength = 255;
constexpr int kCommentLines = 3;
constexpr uint8_t kEndOfFile = 26;  // Ctrl-Z ends a DOS text file

// Reads a DOS text file line by line through a handle. A line keeps at most
// 255 characters; the rest of a longer line is skipped.
class LineReader {
 public:
  explicit LineReader(dos::Handle handle) : handle_(handle) {}

  // False at the end of the file (no more lines).
  bool readLine(std::string& line) {
    line.clear();
    if (atEnd_) return false;
    bool any = false;
    for (;;) {
      int c = next();
      if (c < 0 || c == kEndOfFile) {
        atEnd_ = true;
        return any;
      }
      any = true;
      if (c == '\n') return true;
      if (c == '\r') {
        if (peek() == '\n') next();
        return true;
      }
      if (line.size() < kMaxValueLength) line += static_cast<char>(c);
    }
  }

 private:
  int peek() {
    if (pos_ == len_ && !fill()) return -1;
    return buffer_[pos_];
  }
  int next() {
    int c = peek();
    if (c >= 0) ++pos_;
    return c;
  }
  bool fill() {
    if (ended_) return false;
    size_t done = 0;
    if (dos::readFile(handle_, buffer_, sizeof buffer_, done) != 0 || done == 0) {
      ended_ = true;
      return false;
    }
    pos_ = 0;
    len_ = done;
    return true;
  }

  dos::Handle handle_;
  uint8_t buffer_[512];
  size_t pos_ = 0, len_ = 0;
  bool ended_ = false;  // nothing more to read from the handle
  bool atEnd_ = false;  // the end of the text (file end or Ctrl-Z) was reached
};

[[noreturn]] void configurationMissing() {
  pcside::console::clearScreen();
  toolkit::DrawBox(1, 1, 80, 3, false);
  toolkit::WriteCentred(2, "VARNOKSW.CFG Configuration File Was Not Found   [GURU Meditation!]");
  pcside::console::gotoXY(1, 5);
  pcside::halt(1);
}

}  // namespace

int16_t LinesPerPageFromText(std::string_view text) {
  constexpr int16_t kDefault = 55;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i == text.size()) return kDefault;
  long value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else if (hex && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return kDefault;  // letters, or blanks after the digits
    value = value * (hex ? 16 : 10) + digit;
    if (value > 0xFFFF) return kDefault;
  }
  if (hex) {
    // Hexadecimal digits give the 16-bit pattern ($FFFF is -1).
    int16_t bits = static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int16_t>(negative ? -bits : bits);
  }
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return kDefault;
  return static_cast<int16_t>(value);
}

void ReadConfiguration() {
  if (!toolkit::FileExists(kConfigurationFileName)) configurationMissing();
  dos::Handle handle = -1;
  // A directory of that name passes the existence test but cannot be read.
  if (dos::openFile(kConfigurationFileName, dos::kOpenRead, handle) != 0) configurationMissing();
  LineReader reader(handle);
  std::string line;
  for (int i = 0; i < kCommentLines; ++i) reader.readLine(line);
  for (std::string* value : ConfigurationInFileOrder()) {
    if (!reader.readLine(line)) line.clear();
    *value = line;
  }
  dos::closeFile(handle);
  for (std::string* value : ConfigurationInFileOrder())
    if (value != &Configuration.LinesPerPageText) UpperCase(*value);
  LinesPerPage = LinesPerPageFromText(Configuration.LinesPerPageText);
}

}  // namespace varnok

#include "shell/commands/viewer_text_lines.h"

namespace varnok {
namespace {

namespace dos = pcside::dos;

constexpr int kNone = -1;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kEndOfText = 26;

// The next byte without taking it, or kNone at the end or after an error.
int peek(TextFile& file) {
  if (file.position == file.length) {
    if (file.error != dos::kOk) return kNone;
    size_t got = 0;
    file.error = dos::readFile(file.handle, file.buffer.data(), file.buffer.size(), got);
    file.position = 0;
    file.length = file.error == dos::kOk ? got : 0;
    if (file.length == 0) return kNone;
  }
  return file.buffer[file.position];
}

void take(TextFile& file) { ++file.position; }

}  // namespace

int OpenTextFile(const std::string& name, TextFile& file) {
  file = TextFile{};
  return dos::openFile(name, dos::kOpenRead, file.handle);
}

void CloseTextFile(TextFile& file) {
  if (file.handle >= 0) dos::closeFile(file.handle);
  file.handle = -1;
}

int RewindTextFile(TextFile& file) {
  uint64_t at = 0;
  file.position = file.length = 0;
  file.error = dos::seekFile(file.handle, 0, 0, at);
  return file.error;
}

std::string ReadTextLine(TextFile& file) {
  std::string line;
  for (int c = peek(file); c != kNone && c != kEndOfText; c = peek(file)) {
    take(file);
    if (c == kCarriageReturn) {
      if (peek(file) == kLineFeed) take(file);
      break;
    }
    // Host text files end their lines with a lone LF; read as one line they
    // would show only their first 255 characters.
    if (c == kLineFeed) break;
    if (line.size() < kMaxTextLine) line += static_cast<char>(c);
  }
  return line;
}

bool TextEnded(TextFile& file) {
  int c = peek(file);
  return c == kNone || c == kEndOfText;
}

}  // namespace varnok

// The key decoder on any bytes, in any pieces, at any pace: no key is 0,
// no more than one sequence is ever held, and nothing is left once the
// time is up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "pcside/terminal/key_decoder.h"

using namespace pcside::terminal;

namespace {

// The longest a held sequence may be: Esc Esc [, the longest run waited
// for, and its final byte.
constexpr size_t kMostHeld = 3 + kMaxSequence + 2;

void takeKeys(KeyDecoder& d) {
  while (std::optional<uint16_t> key = d.next()) FUZZ_CHECK(*key != 0);
}

}  // namespace

// The first byte picks the options; then each piece is a length-and-pace
// byte followed by that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  DecoderOptions options;
  options.family = static_cast<Family>(data[0] % 5);
  options.utf8 = (data[0] & 8) != 0;
  options.escTimeoutMs = 50;
  if (data[0] & 16) {
    // Sequences as terminfo gives them, one a prefix of another.
    options.extra = {{"\x1b[Z", 0x0F00}, {"\x1b[1;2Z", 0x0F00}, {"\x1bOw", 0x4700}, {"\x1b[[A", 0x3B00}};
  }
  KeyDecoder d(options);
  int64_t now = 0;
  size_t at = 1;
  while (at < size) {
    uint8_t control = data[at++];
    size_t length = 1 + (control & 15);
    if (length > size - at) length = size - at;
    now += (control >> 4) * 10;  // 0 to 150 ms after the last piece
    d.feed(std::string_view(reinterpret_cast<const char*>(data + at), length), now);
    at += length;
    FUZZ_CHECK(d.pendingBytes() <= kMostHeld + 16);
    takeKeys(d);
    if (std::optional<int64_t> due = d.deadline()) {
      FUZZ_CHECK(*due >= now);
      if (control & 1) d.expire(*due);
    }
    takeKeys(d);
  }
  d.expire(now + 1000000);
  takeKeys(d);
  FUZZ_CHECK(d.pendingBytes() == 0);
  FUZZ_CHECK(!d.deadline());
  return 0;
}

// The key decoder: turns the bytes a terminal sends into BIOS keys. A pure
// state machine (bytes and the time they came in, nothing else), so that it is
// tested from byte strings.
//
// It parses CSI and SS3 sequences in general (parameters, the xterm modifier
// parameter, rxvt's $ ^ @ endings, the Linux console's ESC [ [ A), takes
// Esc + key as Alt+key, decodes UTF-8 back to code page 437, and drops what
// it does not know without letting its characters through. A lone Esc is a
// key once nothing has followed it for the Esc timeout.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pcside/terminal/terminal_kind.h"

namespace pcside::terminal {

// A sequence the terminal's own description (terminfo) gives for a key.
struct KeySequence {
  std::string bytes;
  uint16_t key;
};

struct DecoderOptions {
  Family family = Family::Xterm;
  bool utf8 = true;
  int escTimeoutMs = 50;
  std::vector<KeySequence> extra;  // looked at before the general parser
};

// How long a half-received sequence longer than ESC [ may stall before it
// is dropped.
constexpr int kStalledSequenceMs = 250;

// Longest run of parameter and intermediate bytes a key can have (far more
// than any terminal sends): a longer sequence is no key, however it comes in.
constexpr size_t kMaxSequence = 256;

class KeyDecoder {
 public:
  explicit KeyDecoder(DecoderOptions options = {});

  void feed(std::string_view bytes, int64_t nowMs);
  // Resolves what is pending (a lone Esc, a stalled sequence) once its time is up.
  void expire(int64_t nowMs);
  // When expire() has something to resolve; nothing when no bytes are pending.
  std::optional<int64_t> deadline() const;

  bool hasKey() const { return !keys_.empty(); }
  // Bytes held for a sequence not yet complete (never more than one sequence).
  size_t pendingBytes() const { return pending_.size(); }
  std::optional<uint16_t> next();

 private:
  // CutOff: dropped for its length before its end came; the rest of it
  // is skipped as it comes in.
  enum class Status { Key, Dropped, Incomplete, CutOff };
  struct Step {
    Status status;
    size_t length;
    uint16_t key;
    char introducer = 0;  // of a sequence cut off: '[' or 'O'
  };

  void drain(bool force);
  void skipCutOff();
  Step parse(std::string_view b, bool force) const;
  Step parseExtra(std::string_view b) const;
  Step parseCharacter(std::string_view b, size_t at, bool alt, bool force) const;
  Step parseCsi(std::string_view b, size_t at, bool alt, bool force) const;
  Step parseSs3(std::string_view b, size_t at, bool alt, bool force) const;
  uint16_t csiKey(std::string_view params, char final, bool alt) const;

  DecoderOptions options_;
  std::string pending_;
  char cutOff_ = 0;  // the introducer of a sequence being skipped
  int64_t lastByteMs_ = 0;
  std::deque<uint16_t> keys_;
};

// Decodes a whole byte string as if it came in at once and then nothing
// followed (for tests and tools).
std::vector<uint16_t> decodeKeys(std::string_view bytes, const DecoderOptions& options = {});

}  // namespace pcside::terminal

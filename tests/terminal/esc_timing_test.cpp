// The lone-Esc timeout at its exact bound after ESC O and ESC [, for the
// default timeout and for configured ones: one millisecond before it the
// sequence goes on, at it the bytes stand alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pcside/terminal/key_decoder.h"

namespace {

using pcside::terminal::DecoderOptions;
using pcside::terminal::KeyDecoder;

// Feeds bytes to a KeyDecoder at chosen millisecond times and checks which key codes come out on
// either side of the timeout. Each test takes t from the suite's parameter and starts with a fresh
// decoder; feed and expire both carry the current time, and next takes the decoded keys in order.
// A code has the scan code in its high byte and the character in its low byte, which is 0 for Alt
// and function keys: 0x184F is the letter O, 0x1800 is Alt+O.
constexpr uint16_t kEsc = 0x011B, kF1 = 0x3B00, kUp = 0x4800, kAltO = 0x1800, kAltBracket = 0x1A00;
constexpr uint16_t kLetterO = 0x184F, kLetterP = 0x1950;

std::optional<uint16_t> Key(uint16_t code) { return code; }

class EscTiming : public ::testing::TestWithParam<int> {
 protected:
  // Reading the default from DecoderOptions keeps the bounds exact if that default changes.
  int timeout() const { return GetParam() ? GetParam() : DecoderOptions{}.escTimeoutMs; }
  KeyDecoder decoder() const {
    DecoderOptions o;
    o.escTimeoutMs = timeout();
    return KeyDecoder(o);
  }
};

TEST_P(EscTiming, SsThreeFinishedJustInsideTheTimeoutIsItsKey) {
  const int t = timeout();
  KeyDecoder d = decoder();
  d.feed("\x1b", 1000);
  d.feed("O", 1000 + t - 1);
  EXPECT_FALSE(d.hasKey());
  // With t = 80, O arrives at 1079 and moves the deadline to 1159, so P at 1158 still completes
  // F1.
  EXPECT_EQ(d.deadline(), std::optional<int64_t>(1000 + t - 1 + t)) << "the window counts from the last byte";
  d.expire(1000 + 2 * t - 2);
  EXPECT_FALSE(d.hasKey());
  d.feed("P", 1000 + 2 * t - 2);
  EXPECT_EQ(d.next(), Key(kF1));
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.pendingBytes(), 0u);
}

TEST_P(EscTiming, EscOLeftAloneForTheTimeoutIsAltO) {
  const int t = timeout();
  KeyDecoder d = decoder();
  d.feed("\x1bO", 500);
  d.expire(500 + t - 1);
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.pendingBytes(), 2u);
  d.expire(500 + t);
  EXPECT_EQ(d.next(), Key(kAltO));
  EXPECT_FALSE(d.hasKey());
  EXPECT_FALSE(d.deadline().has_value());
  // What comes later is a key of its own, not the end of the sequence.
  d.feed("P", 500 + t + 1);
  EXPECT_EQ(d.next(), Key(kLetterP));
}

TEST_P(EscTiming, ALetterArrivingExactlyAtTheTimeoutFollowsALoneEsc) {
  const int t = timeout();
  KeyDecoder d = decoder();
  d.feed("\x1b", 0);
  // No expire call comes in between: feed itself has to apply the timeout before it takes the new
  // byte, or O would join the Esc.
  d.feed("O", t);
  EXPECT_EQ(d.next(), Key(kEsc));
  EXPECT_EQ(d.next(), Key(kLetterO));
  d.feed("\x1b", 100);
  d.feed("a", 100 + t - 1);
  EXPECT_EQ(d.next(), Key(0x1E00)) << "Alt+A, one millisecond inside";
  d.feed("\x1b", 200);
  d.feed("a", 200 + t);
  EXPECT_EQ(d.next(), Key(kEsc));
  EXPECT_EQ(d.next(), Key(0x1E61));
  EXPECT_FALSE(d.hasKey());
}

TEST_P(EscTiming, EscBracketKeepsTheSameBound) {
  const int t = timeout();
  KeyDecoder d = decoder();
  d.feed("\x1b[", 0);
  d.expire(t - 1);
  EXPECT_FALSE(d.hasKey());
  d.feed("A", t - 1);
  EXPECT_EQ(d.next(), Key(kUp));
  d.feed("\x1b[", 100);
  d.expire(100 + t);
  EXPECT_EQ(d.next(), Key(kAltBracket));
  EXPECT_EQ(d.pendingBytes(), 0u);
}

TEST_P(EscTiming, ParametersAfterEscOWaitForTheStalledSequenceTimeNotTheEscTimeout) {
  const int t = timeout();
  KeyDecoder d = decoder();
  // The digit rules out a plain Alt+O, so the longer limit applies. Feeding at time 0 makes the
  // deadline equal to the constant itself.
  d.feed("\x1bO5", 0);
  d.expire(t);
  EXPECT_FALSE(d.hasKey());
  EXPECT_EQ(d.deadline(), std::optional<int64_t>(pcside::terminal::kStalledSequenceMs));
  // This needs t + 1 to stay below kStalledSequenceMs, which limits the timeouts the suite can be
  // given.
  d.feed("P", t + 1);
  EXPECT_EQ(d.next(), Key(0x5E00)) << "Ctrl+F1";
}

TEST_P(EscTiming, EscBeforeEscOIsAltOfTheSequenceWithinTheTimeoutAndTwoKeysAfterIt) {
  const int t = timeout();
  KeyDecoder d = decoder();
  d.feed("\x1b\x1bO", 0);
  EXPECT_EQ(d.deadline(), std::optional<int64_t>(t)) << "the short timeout, not the stalled-sequence one";
  d.feed("P", t - 1);
  EXPECT_EQ(d.next(), Key(0x6800)) << "Alt+F1";
  EXPECT_FALSE(d.hasKey());
  d.feed("\x1b\x1bO", 100);
  // One expire call must release both keys: the first Esc alone, then the remaining Esc O as
  // Alt+O.
  d.expire(100 + t);
  EXPECT_EQ(d.next(), Key(kEsc));
  EXPECT_EQ(d.next(), Key(kAltO));
  EXPECT_EQ(d.pendingBytes(), 0u);
}

// 0 stands for the decoder's default timeout.
INSTANTIATE_TEST_SUITE_P(Timeouts, EscTiming, ::testing::Values(0, 1, 80));

}  // namespace

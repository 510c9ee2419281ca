// Keys as one number: the character code of an ordinary key, scan code x 256
// for an extended one.
#pragma once

namespace skelvor {

constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeyUp = 72 * 256;
constexpr int kKeyDown = 80 * 256;
constexpr int kKeyHome = 71 * 256;
constexpr int kKeyEnd = 79 * 256;
constexpr int kKeyPgUp = 73 * 256;
constexpr int kKeyPgDn = 81 * 256;
constexpr int kKeyCtrlHome = 119 * 256;
constexpr int kKeyCtrlEnd = 117 * 256;

// Waits for a key and reads it.
int WaitKeyCode();

// Whether a key is waiting; it is not read.
bool KeyWaiting();

}  // namespace skelvor

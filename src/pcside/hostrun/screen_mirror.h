// A terminal emulator whose 80 x 25 screen is the PC's video memory: the
// child's output goes in, the emulated cells come out as code page 437
// characters and BIOS attributes, with the cursor and its shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct VTerm;
struct VTermScreen;

namespace pcside::hostrun {

class ScreenMirror {
 public:
  // Starts from the machine's screen as it stands, the cursor where DOS has
  // it, so the child's output continues where a DOS program's would.
  ScreenMirror();
  ~ScreenMirror();
  ScreenMirror(const ScreenMirror&) = delete;
  ScreenMirror& operator=(const ScreenMirror&) = delete;

  // Output of the child.
  void feed(const char* bytes, size_t count);
  // A BIOS key, encoded as an xterm encodes it.
  void press(uint16_t biosKey);
  // What the child is to read: encoded keys and answers to its queries.
  std::string takeInput();
  // Writes the cells the child changed, the cursor and its shape into the
  // video memory.
  void copyToVideo();

 private:
  friend struct MirrorCallbacks;
  void seed();
  void applyCursorShape();

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string input_;
  bool damaged_[25][80] = {};
  bool anyDamage_ = false;
  bool seeding_ = true;
  bool cursorVisible_ = true;
  bool cursorBlock_ = false;
  bool cursorChanged_ = false;
  uint8_t shownStart_ = 0, shownEnd_ = 0;  // the DOS shape before the child, when it showed
  bool hadShape_ = false;
};

}  // namespace pcside::hostrun

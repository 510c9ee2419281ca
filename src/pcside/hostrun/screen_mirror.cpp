/*
 * Runs the child's output through libvterm and carries the result into video memory. The
 * constructor first replays the present screen into the emulator; from then on feed() changes the
 * emulator's cells, the callbacks mark what changed, and nothing shows in video memory until
 * copyToVideo() is called. Pressed keys and the emulator's answers to queries gather in one
 * buffer, in the order they arise, until takeInput() empties it.
 */
#include "pcside/hostrun/screen_mirror.h"

#include <vterm.h>

#include <algorithm>
#include <optional>

#include "pcside/console.h"
#include "pcside/cp437.h"
#include "pcside/hostrun/colour_match.h"
#include "pcside/hostrun/glyph_match.h"
#include "pcside/hostrun/xterm_keys.h"
#include "pcside/machine.h"
#include "pcside/terminal/cursor_shape.h"
#include "pcside/video.h"

namespace pcside::hostrun {
namespace {

TermColour termColour(const VTermColor& c) {
  TermColour t;
  // Tested first, because a default colour in libvterm also carries an indexed or RGB type and
  // would pass for a chosen one.
  if ((VTERM_COLOR_IS_DEFAULT_FG(&c)) || (VTERM_COLOR_IS_DEFAULT_BG(&c))) return t;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    t.kind = TermColour::Indexed;
    t.index = c.indexed.idx;
  } else {
    t.kind = TermColour::Rgb;
    t.red = c.rgb.red;
    t.green = c.rgb.green;
    t.blue = c.rgb.blue;
  }
  return t;
}

}  // namespace

// The emulator's callbacks, with the mirror as their user data.
struct MirrorCallbacks {
  static int onDamage(VTermRect rect, void* self) {
    auto* me = static_cast<ScreenMirror*>(self);
    // What seed() draws came from video memory, so it is no change to copy back.
    if (me->seeding_) return 1;
    for (int row = std::max(rect.start_row, 0); row < rect.end_row && row < kRows; ++row)
      for (int col = std::max(rect.start_col, 0); col < rect.end_col && col < kColumns; ++col)
        me->damaged_[row][col] = true;
    me->anyDamage_ = true;
    return 1;
  }

  static int onProperty(VTermProp prop, VTermValue* v, void* self) {
    auto* me = static_cast<ScreenMirror*>(self);
    if (me->seeding_) return 1;
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      me->cursorVisible_ = v->boolean;
      me->cursorChanged_ = true;
    } else if (prop == VTERM_PROP_CURSORSHAPE) {
      me->cursorBlock_ = v->number == VTERM_PROP_CURSORSHAPE_BLOCK;
      // From here the shape follows the child's choice, not the scan lines seed() saved.
      me->hadShape_ = false;  // the child chose its own
      me->cursorChanged_ = true;
    }
    return 1;
  }

  static int onBell(void*) {
    console::bell();
    return 1;
  }

  static void onOutput(const char* bytes, size_t count, void* self) {
    static_cast<ScreenMirror*>(self)->input_.append(bytes, count);
  }
};

ScreenMirror::ScreenMirror() {
  vt_ = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &MirrorCallbacks::onOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer to this table, so it has to outlive the constructor.
  static const VTermScreenCallbacks callbacks = {
      .damage = &MirrorCallbacks::onDamage,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &MirrorCallbacks::onProperty,
      .bell = &MirrorCallbacks::onBell,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Merged damage can be held back inside libvterm, which is why seed() and copyToVideo() flush
  // before they touch the damage marks.
  vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_ROW);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // Comes after the reset, which would clear the seeded cells.
  seed();
}

ScreenMirror::~ScreenMirror() { vterm_free(vt_); }

// Draws the machine's screen into the emulator as a stream of escape sequences, so that both start
// alike. Damage and answers caused by the drawing are dropped, and seeding_ is cleared at the very
// end, when the callbacks may begin to count.
void ScreenMirror::seed() {
  const MachineState& m = machine();
  int mode = video::mode();
  std::string s;
  int last = -1;
  for (int row = 0; row < kRows; ++row) {
    // Each row is addressed anew, counted from 1, so that a full row of 80 neither relies on
    // wrapping nor scrolls the screen at the bottom.
    s += "\x1b[" + std::to_string(row + 1) + ";1H";
    for (int col = 0; col < kColumns; ++col) {
      video::Cell c = video::cell(col, row);
      // Colours are written only where the attribute changes; -1 matches no attribute, so the
      // first cell writes its own.
      if (c.attribute != last) s += attributeSgr(c.attribute, mode, m.blinkAsBright);
      last = c.attribute;
      appendUtf8(s, cp437ToUnicode(c.character));
    }
  }
  s += "\x1b[0m\x1b[" + std::to_string(video::cursorRow() + 1) + ";" + std::to_string(video::cursorColumn() + 1) + "H";
  uint8_t start = video::cursorStart(), end = video::cursorEnd();
  terminal::CursorLook look = terminal::cursorLook(start, end, mode);
  cursorVisible_ = look != terminal::CursorLook::Hidden;
  cursorBlock_ = look == terminal::CursorLook::Block;
  // A cursor hidden by DOS leaves no shape worth keeping: if the child shows it later, it gets the
  // plain underline of applyCursorShape().
  if (cursorVisible_) {
    hadShape_ = true;
    shownStart_ = start;
    shownEnd_ = end;
  }
  vterm_input_write(vt_, s.data(), s.size());
  vterm_screen_flush_damage(screen_);
  for (auto& row : damaged_)
    for (bool& d : row) d = false;
  anyDamage_ = false;
  input_.clear();
  seeding_ = false;
}

void ScreenMirror::feed(const char* bytes, size_t count) { vterm_input_write(vt_, bytes, count); }

// A key without a terminal form is dropped. Control codes go straight into the buffer; the other
// kinds are encoded by the emulator, which knows the key modes the child has set, and come back
// through onOutput.
void ScreenMirror::press(uint16_t biosKey) {
  std::optional<TermKey> key = termKeyFor(biosKey);
  if (!key) return;
  auto mod = static_cast<VTermModifier>(key->modifiers);
  switch (key->kind) {
    case TermKey::Control: input_ += static_cast<char>(key->character); break;
    case TermKey::Named: vterm_keyboard_key(vt_, static_cast<VTermKey>(key->named), mod); break;
    case TermKey::Character: vterm_keyboard_unichar(vt_, key->character, mod); break;
  }
}

std::string ScreenMirror::takeInput() {
  std::string out;
  out.swap(input_);
  return out;
}

// Hidden wins over everything, then the DOS shape as long as the child has not chosen one, then
// block or underline.
void ScreenMirror::applyCursorShape() {
  bool mono = video::mode() == 7;
  uint8_t start, end;
  if (!cursorVisible_) {
    // Bit 5 of the start line turns the BIOS cursor off.
    start = 0x20;
    end = 0;
  } else if (hadShape_) {
    start = shownStart_;
    end = shownEnd_;
  } else if (cursorBlock_) {
    start = 0;
    // Mode 7 has cells of 14 scan lines, 0 to 13; the other modes are given 8, 0 to 7.
    end = mono ? 13 : 7;
  } else {
    start = mono ? 11 : 6;
    end = mono ? 12 : 7;
  }
  if (video::cursorStart() != start || video::cursorEnd() != end) video::setCursorType(start, end);
}

void ScreenMirror::copyToVideo() {
  vterm_screen_flush_damage(screen_);
  const MachineState& m = machine();
  int mode = video::mode();
  if (anyDamage_) {
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col) {
        if (!damaged_[row][col]) continue;
        damaged_[row][col] = false;
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        CellLook look;
        look.fg = termColour(cell.fg);
        look.bg = termColour(cell.bg);
        look.bold = cell.attrs.bold;
        look.underline = cell.attrs.underline != 0;
        look.blink = cell.attrs.blink;
        look.reverse = cell.attrs.reverse;
        uint32_t ch = cell.chars[0];
        // libvterm marks the right half of a double-width character with this value; it becomes a
        // blank, so the columns after it stay in place.
        video::Cell out{ch == 0xFFFFFFFFu ? static_cast<uint8_t>(' ') : nearestCp437(ch),
                        cellAttribute(look, mode, m.blinkAsBright)};
        video::Cell now = video::cell(col, row);
        // A row redrawn with the same contents causes no writes to video memory.
        if (now.character != out.character || now.attribute != out.attribute) video::putCell(col, row, out);
      }
    anyDamage_ = false;
  }
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  int row = std::clamp(pos.row, 0, kRows - 1), col = std::clamp(pos.col, 0, kColumns - 1);
  if (video::cursorRow() != row || video::cursorColumn() != col) video::setCursor(col, row);
  // Until the child changes the cursor's look, the start and end lines DOS set are left alone.
  if (cursorChanged_) {
    applyCursorShape();
    cursorChanged_ = false;
  }
}

}  // namespace pcside::hostrun

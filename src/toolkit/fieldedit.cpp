#include "toolkit/fieldedit.h"

#include "pcside/console.h"
#include "pcside/keyboard.h"
#include "pcside/machine.h"
#include "pcside/video.h"
#include "toolkit/screen.h"

namespace toolkit {

int EditCode = kEditNone;

namespace {

constexpr int kFieldForeground = 14;  // yellow on black
constexpr int kFieldBackground = 0;

void setShape(char shape, char mode) {
  switch (shape) {
    case 'B': BlockCursor(mode); break;
    case 'S': NormalCursor(mode); break;
    case 'O': HideCursor(mode); break;
    default: break;
  }
}

int classifyExtended(uint8_t scan) {
  if (scan >= 0x3B && scan <= 0x44) return scan - 0x3B + 1;  // F1 to F10
  switch (scan) {
    case 0x0F: return kEditShiftTab;
    case 0x48: return kEditUp;
    case 0x50: return kEditDown;
    case 0x4D: return kEditRight;
    case 0x4B: return kEditLeft;
    case 0x53: return kEditDelete;
    case 0x52: return kEditInsert;
    case 0x47: return kEditHome;
    case 0x4F: return kEditEnd;
    case 0x49: return kEditPageUp;
    case 0x51: return kEditPageDown;
    default: return kEditUnknown;
  }
}

int classifyPlain(uint8_t c) {
  switch (c) {
    case 13: return kEditReturn;
    case 9: return kEditTab;
    case 8: return kEditBackspace;
    case 27: return kEditEscape;
    case 32: return kEditSpace;
    default: break;
  }
  if ((c >= '0' && c <= '9') || c == '-' || c == '.') return kEditDigit;
  if (c >= 33 && c <= 254) return kEditPrintable;
  return kEditUnknown;  // other control codes and 255
}

// The field while it is edited; positions are 1-based as the user sees them.
struct Field {
  std::string& text;  // always exactly maxLength characters while editing
  int width, maxLength, column, row;
  char fill, mode;
  int position = 1;   // the edit position
  int firstShown = 1; // the first text position in the field's first column
  bool insertMode = true;

  char& at(int pos) { return text[static_cast<size_t>(pos - 1)]; }

  void show() const {
    size_t from = static_cast<size_t>(firstShown - 1);
    WriteDirect(column, row, std::string_view(text).substr(from, static_cast<size_t>(width)),
                kFieldForeground, kFieldBackground, mode);
  }

  // Brings the edit position back into the shown part (Right may step past it).
  void scrollToPosition() {
    if (position >= firstShown + width) firstShown = position - width + 1;
  }

  void placeCursor() const {
    int offset = position - firstShown;
    if (offset == width) --offset;  // just right of the shown part: its last column
    PlaceCursor(column + offset, row);
  }

  void typeCharacter(char c) {
    if (position == maxLength) {
      at(maxLength) = c;
    } else if (insertMode) {
      text.pop_back();
      text.insert(static_cast<size_t>(position - 1), 1, c);
    } else {
      at(position) = c;
    }
    if (position == firstShown + width) ++firstShown;
    if (position != maxLength) ++position;
    show();
  }

  void backspace() {
    if (position == 1) {
      pcside::console::bell();
      return;
    }
    --position;
    text.erase(static_cast<size_t>(position - 1), 1);
    text.push_back(fill);
    if (firstShown > 1) --firstShown;
    show();
  }

  // Returns false when the move ends the edit.
  bool right() {
    if (at(position) == fill || position == maxLength) return false;
    ++position;
    int before = firstShown;
    scrollToPosition();
    if (firstShown != before) show();
    return true;
  }

  bool left() {
    if (position == 1) return false;
    --position;
    if (position < firstShown) {
      --firstShown;
      show();
    }
    return true;
  }

  void deleteAtPosition() {
    text.erase(static_cast<size_t>(position - 1), 1);
    text.push_back(fill);
    show();
  }

  void removeTrailingFill() {
    size_t end = text.find_last_not_of(fill);
    text.resize(end == std::string::npos ? 0 : end + 1);
  }
};

}  // namespace

EditKey ReadEditKey(char shapeBefore, char shapeAfter, char mode) {
  setShape(shapeBefore, mode);
  EditKey key{false, pcside::keyboard::readKey()};
  if (key.code == 0) {
    key.extended = true;
    key.code = pcside::keyboard::readKey();
  }
  EditCode = key.extended ? classifyExtended(key.code) : classifyPlain(key.code);
  setShape(shapeAfter, mode);
  return key;
}

void WriteDirect(int column, int row, std::string_view text, int foreground, int background, char) {
  // Both buffers are the machine's one video memory here; the mode letter
  // only chose the segment (and the retrace wait) on the real adapters.
  const uint8_t attribute = static_cast<uint8_t>(background * 16 + foreground);
  int cell = (row - 1) * pcside::kColumns + (column - 1);
  for (char c : text) {
    if (cell >= 0 && cell < pcside::kColumns * pcside::kRows)
      pcside::video::putCell(cell % pcside::kColumns, cell / pcside::kColumns,
                             {static_cast<uint8_t>(c), attribute});
    ++cell;
  }
}

void PlaceCursor(int column, int row) {
  while (column > pcside::kColumns) {
    column -= pcside::kColumns;
    ++row;
  }
  pcside::console::gotoXY(column, row);
}

void EditField(std::string& text, int width, int maxLength, int column, int row, char fill, char mode) {
  if (maxLength < 1 || width < 1) {
    text.clear();
    return;
  }
  text.resize(static_cast<size_t>(maxLength), fill);  // fills a short text, cuts a long one
  Field field{text, width, maxLength, column, row, fill, mode};
  field.show();

  bool editing = true;
  while (editing) {
    field.placeCursor();
    EditKey key = ReadEditKey(field.insertMode ? 'S' : 'B', 'O', mode);
    switch (EditCode) {
      case kEditPrintable:
      case kEditDigit:
      case kEditSpace:
        field.typeCharacter(static_cast<char>(key.code));
        break;
      case kEditBackspace: field.backspace(); break;
      case kEditRight: editing = field.right(); break;
      case kEditLeft: editing = field.left(); break;
      case kEditDelete: field.deleteAtPosition(); break;
      case kEditInsert: field.insertMode = !field.insertMode; break;
      case kEditShiftTab:
      case kEditHome:
      case kEditEnd:
      case kEditUnknown:  // a key with no meaning in a field changes nothing
        pcside::console::bell();
        break;
      default:  // F1-F10, RETURN, TAB, Up, Down, ESC, PgUp, PgDn
        editing = false;
        break;
    }
  }
  field.removeTrailingFill();
  NormalCursor(mode);
}

}  // namespace toolkit

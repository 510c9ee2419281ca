#include "shell/varnok.h"

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/keyboard.h"
#include "pcside/text.h"
#include "shell/configuration.h"
#include "shell/directory_list.h"
#include "shell/dispatch.h"
#include "shell/main_screen.h"
#include "shell/state.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace console = pcside::console;
namespace dos = pcside::dos;

// LPT1 in raw mode, so printed bytes reach the printer unchanged.
void openPrinter() {
  if (PrinterHandle >= 0) dos::closeFile(PrinterHandle);
  PrinterHandle = -1;
  dos::Handle handle = -1;
  if (dos::openFile("LPT1", dos::kOpenWrite, handle) != 0) return;
  dos::setRawMode(handle);
  PrinterHandle = handle;
}

void startUp() {
  // The info line's free space may need a walk of the whole drive: it goes
  // on while the configuration is read and the screen is drawn.
  dos::prepareDiskSpace(0);
  ResetShellState();
  openPrinter();
  toolkit::SetColours(7, 0, 'H');
  console::clearScreen();
  PreviousDirectory.assign(1, '\\');  // the root of the start-up drive
  console::write("Auto-Detecting PCWindow Type...");
  DisplayMode = toolkit::DetectDisplayMode();
  console::writeLine(DisplayMode == 'M' ? "MonoChrome Window Detected." : "Color Window Detected.");
  ShowVolumeFlag = true;
  console::writeLine("Reading Configuration File...VARNOKSW.CFG");
  FirstKey = 1;
  ScanCode = 1;
  SelectedIndex = 1;
  ReadConfiguration();
  FindAttribute = 63;
}

// One outer pass: the whole screen and the list from disk, then keys until
// a command clears RunningFlag.
void runOuterPass() {
  toolkit::HideCursor(DisplayMode);
  console::clearScreen();
  MainScreen();
  DrawInfoLine();
  RereadFlag = true;
  ReadDirectory(FilePattern, FindAttribute);
  if (ShowVolumeFlag) ShowVolumeLabel();
  ShowVolumeFlag = false;
  ClearFirstFlag = false;
  ScanCode = 1;
  MoveSelection();
  RunningFlag = true;
  while (RunningFlag) {
    uint8_t key = pcside::keyboard::readKey();
    key = pcside::text::asciiUpper(key);
    FirstKey = key;
    if (FirstKey == 0) {
      ScanCode = pcside::keyboard::readKey();
      DispatchExtendedKey(ScanCode);
    } else {
      DispatchPlainKey(FirstKey);
    }
    FirstKey = 1;
    ScanCode = 1;
  }
}

}  // namespace

void Main(const std::string&) {
  startUp();
  for (;;) runOuterPass();
}

}  // namespace varnok

/*
 * Runs the session: start-up, a first fetch of the Amiga list, then a loop that browses the shown
 * list and acts on the returned choice. Act's result decides whether RereadShownList rebuilds the
 * list before the next round; false keeps the entries with their marks. Panes, paths and flags
 * live in ProgramState, which the copy code reads too. The loop has no exit of its own: Esc leads
 * to Finish, which halts the process.
 */
#include "transfer/skelvor.h"

#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "pcside/runtime.h"
#include "transfer/amiga_list.h"
#include "transfer/dos_list.h"
#include "transfer/general_failure.h"
#include "transfer/list_window.h"
#include "transfer/main_screen.h"
#include "transfer/palette.h"
#include "transfer/program_state.h"
#include "transfer/screen_output.h"
#include "transfer/sort_entries.h"
#include "transfer/status_line.h"
#include "transfer/transfer.h"

namespace skelvor {
namespace {

// Both key rows of the list window share these values: "4" and "V" each stand fourth in their row
// and give kChooseDrive.
enum Command {
  kQuit = 0,
  kShowAmiga = 1,
  kShowDos = 2,
  kFetch = 3,
  kChooseDrive = 4,
  kMarkAll = 5,
  kUnmarkAll = 6,
  kCopyMarked = 7,
  kSwitch = 8
};

void StartUp(const std::string& tail) {
  ResetState();
  ChoosePalette(tail);
  SetAttribute(pcside::console::startAttribute());
  ClearScreen();
  // Read between ClearScreen and DrawMainScreen, while the cell still holds the console's own
  // attribute; Finish clears the screen with it.
  State().StartAttr = CellAttribute(1, 1);
  DrawMainScreen();
}

void Fetch() {
  ProgramState& s = State();
  StatusMessage(std::string("WAIT - Reading ") + kListFileName + " from AMIGA side");
  ParkCursor();
  s.AmigaRoot.clear();
  s.AmigaSubPath.clear();
  FetchAmigaList();
  s.AmigaPaneShown = true;
  // Set only after the fetch has returned, since Finish deletes the list file when this is true.
  s.AmigaListReady = true;
}

}  // namespace

void RereadShownList() {
  ProgramState& s = State();
  if (!LayoutIntact()) DrawMainScreen();
  s.WindowCursor = 0;
  s.WindowTop = 1;
  if (s.AmigaPaneShown) ReadAmigaList();
  // Tested afresh instead of with an else, so that a pane change made during ReadAmigaList would
  // be followed here in the same pass.
  if (!s.AmigaPaneShown) {
    StatusMessage("READING " + DosDirectoryText());
    ReadDosDirectory();
  }
  SortEntries(SortStart());
  if (s.AmigaRoot == "RAM:") {
    SetAttribute(Colours().PanelAttr);
    PutText(17, 3, "RAM:");
  }
}

namespace {

[[noreturn]] void Finish() {
  ProgramState& s = State();
  if (s.AmigaListReady) {
    StatusMessage(std::string("DELETING ") + kListFileName);
    if (int error = pcside::dos::deleteFile(kListFileName)) GeneralFailure(error);
  }
  SetAttribute(s.StartAttr);
  ClearScreen();
  pcside::halt(0);
}

// Acts on one code of the list window; true when the shown list must be
// read again.
bool Act(const ListChoice& choice) {
  ProgramState& s = State();
  if (int n = choice.directoryEntry) {
    if (n <= s.ListCount && IsDirectoryEntry(s.ListEntries[n])) {
      if (s.AmigaPaneShown)
        ChangeAmigaDirectory(s.ListEntries[n]);
      else
        ChangeDosDirectory(s.ListEntries[n]);
      return true;
    }
    FlashMessage("You shouldn't be here");
    // No reread follows to reset this, so the window is left with the refused entry as its
    // remembered place.
    s.WindowCursor = n;
    return false;
  }
  switch (choice.command) {
    case kQuit:
      // Finish does not return, so control cannot fall into the next case.
      Finish();
    case kShowAmiga:
      // With no list ready the pane stays as it is, and the shown list is still read anew.
      if (s.AmigaListReady) s.AmigaPaneShown = true;
      return true;
    case kShowDos:
      if (s.DosDrive.empty()) {
        FlashMessage("NO DRIVE SELECTED YET");
        return false;
      }
      s.AmigaPaneShown = false;
      return true;
    case kFetch:
      Fetch();
      return true;
    case kChooseDrive:
      return SelectDosDrive();
    case kMarkAll:
      MarkAll();
      return false;
    case kUnmarkAll:
      UnmarkAll();
      return false;
    case kCopyMarked:
      CopyMarked();
      return false;
    case kSwitch:
      if (s.AmigaPaneShown) {
        if (s.DosDrive.empty()) {
          FlashMessage("NO DOS SELECTION YET");
          return false;
        }
        s.AmigaPaneShown = false;
      } else {
        if (!s.AmigaListReady) {
          FlashMessage("NO AMY FILE AVAILABLE");
          return false;
        }
        s.AmigaPaneShown = true;
      }
      return true;
    default:
      break;
  }
  return false;
}

}  // namespace

void Main(const std::string& tail) {
  StartUp(tail);
  Fetch();
  bool reread = true;
  while (true) {
    ProgramState& s = State();
    if (reread) RereadShownList();
    StatusMessage("Select from commands or use arrows & HOME/END/PGUP/PGDN to move");
    ListChoice choice = s.AmigaPaneShown ? BrowseList(s.AmigaRoot + s.AmigaSubPath, true)
                                : BrowseList(s.DosDrive + ":" + s.DosPath, false);
    SetAttribute(Colours().ScreenAttr);
    reread = Act(choice);
  }
}

}  // namespace skelvor

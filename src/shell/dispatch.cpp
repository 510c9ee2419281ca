#include "shell/dispatch.h"

#include <cstdint>

#include "pcside/console.h"
#include "shell/commands/directory_commands.h"
#include "shell/commands/dos_programs.h"
#include "shell/commands/file_commands.h"
#include "shell/commands/information.h"
#include "shell/commands/janus.h"
#include "shell/commands/printing.h"
#include "shell/commands/viewers.h"
#include "shell/directory_list.h"
#include "shell/drive_change.h"
#include "shell/keyboard_help.h"
#include "shell/list_keys.h"
#include "shell/quit.h"
#include "shell/reconfigure.h"
#include "shell/runner.h"
#include "shell/screen_blank.h"
#include "shell/status.h"

namespace varnok {
namespace {

struct KeyCommand {
  uint8_t key;  // the upper-cased character, or the scan code of an extended key
  void (*run)();
};

// One line per command. A key missing here is answered by RejectKey.
constexpr KeyCommand kPlainKeys[] = {
    {' ', RefreshList},
    {27, ConfirmQuit},   // ESC
    {'Q', ConfirmQuit},
    {'A', Attr},
    {'B', Backup},
    {'C', CopyOrMove},
    {'M', CopyOrMove},   // Move: the same command, titled by FirstKey
    {'L', Delete},
    {'N', Rename},
    {'D', Read},
    {'H', HexView},
    {'J', Jlink},
    {'R', ARead},
    {'W', AWrite},
    {'T', ATime},
    {'U', AMouse},
    {13, EnterSelectedEntry},  // RETURN
    {'G', ChangeToSelected},
    {'K', MakeDirectory},
    {'O', RemoveDirectory},
    {'-', ChangeToParent},
    {'=', ChangeToPrevious},
    {'\\', ChangeToRoot},
    {'F', ShowSystemInformation},
    {'E', EditFile},
    {'X', ExecuteFile},
    {'S', StartDosShell},
    {'I', SetEnvironment},
    {'V', VerifyDisk},
    {'Y', CopyDisk},
    {'Z', InitializeDisk},
    {'P', PrintFile},
};

constexpr KeyCommand kExtendedKeys[] = {
    {0x3B, StartHelpProgramForKey},   // F1
    {0x3C, StartHelpProgramForKey},   // F2
    {0x3D, ShowKeyboardHelp},         // F3
    {0x40, ListRegularFilesOnly},     // F6
    {0x41, ListFilesAndDirectories},  // F7
    {0x42, ListAllEntries},           // F8
    {0x44, NewFilePattern},           // F10
    {0x3F, StartConfigurationScreen}, // F5
    {0x43, ExtractArchive},           // F9
    {0x47, TurnPage},                 // Home
    {0x49, TurnPage},                 // PgUp
    {0x4F, TurnPage},                 // End
    {0x51, TurnPage},                 // PgDn
    {0x48, MoveSelection},            // Up
    {0x4B, MoveSelection},            // Left
    {0x4D, MoveSelection},            // Right
    {0x50, MoveSelection},            // Down
    {0x53, BlankScreen},              // Del
    {0x1E, ChangeDriveFromAltKey},    // ALT+A
    {0x30, ChangeDriveFromAltKey},    // ALT+B
    {0x2E, ChangeDriveFromAltKey},    // ALT+C
    {0x20, ChangeDriveFromAltKey},    // ALT+D
    {0x12, ChangeDriveFromAltKey},    // ALT+E
    {0x21, ChangeDriveFromAltKey},    // ALT+F
    {0x22, ChangeDriveFromAltKey},    // ALT+G
    {0x23, ChangeDriveFromAltKey},    // ALT+H
};

template <size_t N>
void dispatch(const KeyCommand (&table)[N], uint8_t key) {
  for (const KeyCommand& command : table) {
    if (command.key == key) {
      command.run();
      return;
    }
  }
  RejectKey();
}

}  // namespace

void RejectKey() {
  pcside::console::writeChar(7);
  ShowStatus("Invalid Key!");
}

void DispatchPlainKey(uint8_t key) { dispatch(kPlainKeys, key); }
void DispatchExtendedKey(uint8_t scanCode) { dispatch(kExtendedKeys, scanCode); }

}  // namespace varnok

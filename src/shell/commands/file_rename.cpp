// Rename: a DOS rename to a typed name that does not exist yet.
#include <string>

#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/commands/file_commands.h"
#include "shell/commands/file_destination.h"
#include "shell/commands/file_reports.h"
#include "shell/state.h"
#include "shell/status.h"

namespace varnok {

void Rename() {
  if (!CheckSelectedFile()) return;
  std::string newName;
  PromptText("New Name", newName, true);
  if (IsBlankAnswer(newName)) return ShowStatus("Rename Stopped By User.");
  if (!CheckDestinationFree(newName)) return;
  int result = pcside::dos::renameFile(SelectedEntry().Name, newName);
  RereadList();
  if (result != pcside::dos::kOk) return ShowFailure("Rename", result);
  ShowStatus("File Renamed.");
}

}  // namespace varnok

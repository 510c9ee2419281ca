// Delete: only after a yes at the confirmation.
#include <string>

#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/commands/file_commands.h"
#include "shell/commands/file_reports.h"
#include "shell/state.h"
#include "shell/status.h"

namespace varnok {

void Delete() {
  if (!CheckSelectedFile()) return;
  if (!PromptYesNo("Confirm Delete", "Delete File: ", true)) return ShowStatus("Delete Stopped By User.");
  int result = pcside::dos::deleteFile(SelectedEntry().Name);
  // Runs after a failed delete too, so the list matches the disk either way; the outcome is shown
  // afterwards because the re-read puts its own text on the status line.
  RereadList();
  if (result != pcside::dos::kOk) return ShowFailure("Delete", result);
  ShowStatus("File Deleted.");
}

}  // namespace varnok

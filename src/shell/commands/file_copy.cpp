// Copy, Move and Backup: all three copy through CopyFileTo; only a Move
// whose copy is complete removes its source.
#include <string>

#include "pcside/dos/dos.h"
#include "shell/boxes.h"
#include "shell/commands/file_commands.h"
#include "shell/commands/file_destination.h"
#include "shell/commands/file_reports.h"
#include "shell/commands/file_transfer.h"
#include "shell/state.h"
#include "shell/status.h"

namespace varnok {

void CopyOrMove() {
  if (!CheckSelectedFile()) return;
  const bool move = FirstKey != 'C';
  const char* command = move ? "Move" : "Copy";
  const std::string source = SelectedEntry().Name;
  std::string typed;
  PromptText(move ? "Move TO File" : "Copy TO File", typed, true);
  if (IsBlankAnswer(typed)) return ShowStatus(std::string(command) + " Stopped By User.");
  const std::string destination = CompleteDestination(typed, source);
  if (!CheckDestinationFree(destination)) return;

  int copied = CopyFileTo(source, destination);
  int removed = copied == pcside::dos::kOk && move ? pcside::dos::deleteFile(source) : pcside::dos::kOk;
  RereadList();
  if (copied != pcside::dos::kOk) return ShowFailure(command, copied);
  // The copy is complete; a source that cannot go (read-only) stays beside
  // it. The text fits the status line's 36 columns, whatever the error.
  if (removed != pcside::dos::kOk) return ShowStatus("Source Kept: " + DosErrorText(removed) + ".");
  ShowStatus(move ? "File Moved." : "File Copied.");
}

void Backup() {
  if (!CheckSelectedFile()) return;
  const std::string source = SelectedEntry().Name;
  const std::string backup = BackupName(source);
  // An old backup, or a .BAK file's own name, is never written over.
  if (!CheckDestinationFree(backup)) return;
  int copied = CopyFileTo(source, backup);
  RereadList();
  if (copied != pcside::dos::kOk) return ShowFailure("Backup", copied);
  ShowStatus("Backup Made: " + backup);
}

}  // namespace varnok

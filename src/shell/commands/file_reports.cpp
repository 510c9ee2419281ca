/*
 * Words DOS failures for the status line and refreshes the list after a disk command. ShowFailure
 * wraps the reason from DosErrorText in the command's name.
 */
#include "shell/commands/file_reports.h"

#include "pcside/dos/dos.h"
#include "shell/directory_list.h"
#include "shell/state.h"
#include "shell/status.h"

namespace varnok {

std::string DosErrorText(int error) {
  namespace dos = pcside::dos;
  switch (error) {
    case dos::kFileNotFound: return "File Not Found";
    case dos::kPathNotFound: return "Bad Path Or Name";
    case dos::kTooManyOpenFiles: return "Too Many Open Files";
    case dos::kAccessDenied: return "Access Denied";
    case dos::kInvalidDrive: return "Invalid Drive";
    case dos::kNotSameDevice: return "Not Same Drive";
    case dos::kWriteProtected: return "Write Protected";
    case dos::kDriveNotReady: return "Drive Not Ready";
    case dos::kWriteFault: return "Write Fault";
    case dos::kReadFault: return "Read Fault";
    case kDiskFullError: return "Disk Full";
    default: return "DOS Error " + std::to_string(error);
  }
}

void ShowFailure(std::string_view command, int error) {
  ShowStatus(std::string(command) + " Failed: " + DosErrorText(error) + ".");
}

void RereadList() {
  // Set before the call so that ReadDirectory goes back to the disk; CloseInformationWindow makes
  // the same call without it and gets the list from memory.
  RereadFlag = true;
  ReadDirectory(FilePattern, FindAttribute);
}

// An empty text also gives npos, so it counts as blank.
bool IsBlankAnswer(const std::string& answer) { return answer.find_first_not_of(' ') == std::string::npos; }

}  // namespace varnok

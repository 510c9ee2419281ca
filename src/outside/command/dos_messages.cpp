/*
 * Turns DOS error codes into the texts shown to the user and reports a failure in one expression.
 * Codes without a text of their own become "General failure".
 */
#include "outside/command/dos_messages.h"

#include "outside/command/output.h"
#include "pcside/dos/dos.h"

namespace command {

std::string dosErrorText(int error, std::string_view path) {
  namespace dos = pcside::dos;
  switch (error) {
    case dos::kFileNotFound: return "File not found";
    case dos::kPathNotFound: return "Path not found";
    case dos::kTooManyOpenFiles: return "Too many open files";
    case dos::kAccessDenied: return "Access denied";
    case dos::kNotEnoughMemory: return "Insufficient memory";
    case dos::kInvalidDrive: return "Invalid drive";
    case dos::kWriteProtected: return "Write protect error";
    case dos::kDriveNotReady: {
      // A path without a drive means the current one, counted from 0 for A. The letter is then
      // raised to upper case, since the path is as typed.
      char drive = path.size() >= 2 && path[1] == ':' ? path[0] : static_cast<char>('A' + dos::currentDrive());
      if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
      return std::string("Not ready error reading drive ") + drive;
    }
    default: return "General failure";
  }
}

int reportFailed(std::string_view message) {
  reportError(message);
  return 1;
}

}  // namespace command

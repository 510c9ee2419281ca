// Flags, version and the DOS environment.
#include <string>

#include "pcside/dos/dos.h"
#include "pcside/dos/names.h"
#include "pcside/machine.h"

namespace pcside::dos {

// The machine holds the flag as a number: anything but 0 reads as on, while the setter stores just
// 0 or 1.
bool verifyFlag() { return machine().verifyFlag != 0; }
void setVerifyFlag(bool on) { machine().verifyFlag = on ? 1 : 0; }
bool breakFlag() { return machine().breakFlag != 0; }
void setBreakFlag(bool on) { machine().breakFlag = on ? 1 : 0; }
int versionMajor() { return machine().dosMajor; }
int versionMinor() { return machine().dosMinor; }

// The name matches in either case; one that is neither PATH nor COMSPEC gives "".
std::string environmentValue(std::string_view name) {
  std::string key = names::upper(name);
  if (key == "PATH") return machine().envPath;
  if (key == "COMSPEC") return machine().comspec;
  return "";
}

}  // namespace pcside::dos

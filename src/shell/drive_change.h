// ALT+A to ALT+H: change to the root of drive A: to H:.
#pragma once

#include <cstdint>

namespace varnok {

// The drive letter of an ALT+A..ALT+H scan code, 0 for any other code.
char DriveOfAltKey(uint8_t scanCode);

// The drive change of the ALT key in ScanCode.
void ChangeDriveFromAltKey();

// Makes the root of the drive current; reports on the status line.
void ChangeDrive(char letter);

}  // namespace varnok

// The information screens drawn in the list area: the system information
// screen (F) with its optional drive test, and the file information screen
// (RETURN on a file).
#pragma once

namespace varnok {

void ShowSystemInformation();  // F
void ShowFileInformation();    // RETURN on an entry that is not a sub-directory

}  // namespace varnok

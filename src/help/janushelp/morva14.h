// MORVA14, the Tarvish: a numbered menu of help pages on setting up and
// extending the Janus PC side; "0" ends it.
#pragma once

namespace help {

// The whole program; returns on "0" (exit code 0), leaving the screen as it
// stands.
void Morva14Main();

}  // namespace help

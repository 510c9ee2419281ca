// QUIRZA, the command-help program: the shell's menu in help mode, and the
// help page of each command key until F1 ends it.
#pragma once

namespace help {

// The whole program; returns when F1 is pressed (exit code 0), leaving the
// screen as it stands.
void QuirzaMain();

}  // namespace help

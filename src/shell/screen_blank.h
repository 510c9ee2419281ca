// Del: a blank screen until any key, then the main screen is rebuilt.
#pragma once

namespace varnok {

void BlankScreen();

}  // namespace varnok

// The character devices: CON, NUL, PRN/LPT1, LPT2-3, AUX/COM1-4, CLOCK$.
#pragma once

#include <cstddef>

#include "pcside/dos/handles.h"

namespace pcside::dos {

int deviceRead(OpenFile& file, void* buffer, size_t count, size_t& done);
int deviceWrite(OpenFile& file, const void* buffer, size_t count, size_t& done);

}  // namespace pcside::dos

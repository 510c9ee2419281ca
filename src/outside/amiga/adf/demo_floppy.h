// The floppy in DF1: of the demo machine: a small disk with a few files.
#pragma once

#include <string>

namespace amiga::adf {

// Writes the image; "" or the error. An existing file is left alone.
std::string writeDemoFloppy(const std::string& imagePath);

}  // namespace amiga::adf

// The drive test of the system information screen: asks whether to test a
// drive and shows its current directory, size and free space.
#pragma once

#include <cstdint>
#include <string>

namespace varnok {

// At the cursor in the information window: "Check Drive X: [Y/n]?", and on
// Y or RETURN the drive's block of three lines (or one line saying that the
// drive is not ready) in place of the question.
void AskAndTestDrive(char letter);

// Up to and including 1024 K: "NK"; above: "NMB" (remainders dropped).
std::string DriveSizeText(uint64_t bytes);

}  // namespace varnok

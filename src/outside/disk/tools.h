// The DOS disk tools of the PC side: each takes its DOS command tail and
// returns its exit code (0 done, 1 refused or failed).
#pragma once

#include <string>

namespace disk {

int format(const std::string& tail);
int chkdsk(const std::string& tail);
int diskcopy(const std::string& tail);
int label(const std::string& tail);

// Whether a drive exists and is an image drive; says why not when it is not.
bool imageDriveOrSay(int drive, const char* tool);
// The volume label check DOS makes: at most 11 characters, none of * ? / \ | . , ; : + = [ ] < > "
bool validLabel(const std::string& label);

}  // namespace disk

// The argument words a host program gets for a DOS command tail.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pcside::hostrun {

// The tail split on blanks only (programs of ours get these).
std::vector<std::string> tailWords(std::string_view tail);

// For a host program: each word that names a file or folder of a drive
// (DOS rules, from the current directory), or a file not made yet in an
// existing folder, becomes the host path it stands for, relative to the
// child's working folder when inside it. Switches (/X, -x) that name
// nothing, wildcards, devices and everything else stay as typed, except a
// word the host program would take for a host path that DOS did not give:
// one with a "..", or one that is or holds (as an option's value) an
// absolute path such as /etc or a path through a link that leads outside
// the drives' folders; a switch naming nothing on the host is none. Such a
// word could lead outside the drives: it is `refused` and nothing is to be
// started.
struct HostArguments {
  std::vector<std::string> words;
  std::string refused;  // the first word refused, "" when none is
};
HostArguments hostArguments(std::string_view tail, const std::string& workingFolder);

}  // namespace pcside::hostrun

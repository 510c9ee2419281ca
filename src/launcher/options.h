// The launcher's command-line grammar, shared by every sub-command: long
// options as --opt=value or --opt value, short ones as -mDIR or -m DIR,
// "--" ends the options, and an argument that looks like an option is never
// taken as an operand.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace launcher {

struct OptionSpec {
  const char* longName;     // "keys" for --keys
  char shortName;           // 'm' for -m, 0 when there is none
  const char* valueName;    // "FILE", or nullptr for a flag
  const char* description;  // one line for the help text
};

// What a command line asked for, options in the order given.
struct Invocation {
  std::vector<std::pair<std::string, std::string>> options;  // long name, value ("" for flags)
  std::vector<std::string> operands;
  bool help = false;  // -h or --help

  bool has(const std::string& longName) const;
  // The value given last for an option, or fallback.
  std::string value(const std::string& longName, const std::string& fallback = "") const;
};

// Reads args against specs. With endAtFirstOperand, everything from the
// first operand on is an operand as it stands (a program and its own
// arguments). Returns "" or what is wrong ("unknown option '--x'").
std::string parseOptions(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                         bool endAtFirstOperand, Invocation& out);

}  // namespace launcher

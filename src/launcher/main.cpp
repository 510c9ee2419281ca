// pcside: powers the PC side on and starts a program on it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"
#include "usage.h"

#ifndef PCSIDE_VERSION
#define PCSIDE_VERSION "unknown"
#endif

namespace {

using namespace launcher;

// Parses, answers help, checks the operand count, then runs the command. Help comes before the
// count, so "pcside init --help" works without DIR; a parse error still wins over help.
int runCommandLine(const Command& c, const std::vector<std::string>& args) {
  Invocation inv;
  std::string err = parseOptions(args, c.options, c.endAtFirstOperand, inv);
  if (!err.empty()) return misuse(&c, err);
  if (inv.help) {
    printCommandHelp(c, stdout);
    return 0;
  }
  if (inv.operands.size() < c.minOperands) return misuse(&c, "too few arguments");
  // kAnyNumber is ruled out first, as it stands for no limit. Operands count from 0, so index
  // maxOperands is the first one too many: "init a b" has a limit of 1 and names b.
  if (c.maxOperands != kAnyNumber && inv.operands.size() > c.maxOperands)
    return misuse(&c, "unexpected argument '" + inv.operands[c.maxOperands] + "'");
  return c.run(inv);
}

int help(const std::vector<std::string>& args) {
  if (args.empty()) {
    printOverview(stdout);
    return 0;
  }
  if (args.size() > 1) return misuse(nullptr, "help takes one command name");
  const Command* c = findCommand(args[0].c_str());
  if (!c) return misuse(nullptr, "unknown command '" + args[0] + "'");
  printCommandHelp(*c, stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return misuse(nullptr, "no command given");
  std::string first = argv[1];
  // With argc at least 2 the range is valid, and empty when only the command was given.
  std::vector<std::string> args(argv + 2, argv + argc);
  // Arguments after --help are dropped here, while the word help passes them on to choose a
  // command.
  if (first == "--help" || first == "-h") return help({});
  if (first == "help") return help(args);
  if (first == "--version") {
    std::printf("pcside %s\n", PCSIDE_VERSION);
    return 0;
  }
  if (const Command* c = findCommand(first.c_str())) return runCommandLine(*c, args);
  // A lone "-" is not called an option; it is reported as an unknown command.
  if (first.size() > 1 && first[0] == '-') return misuse(nullptr, "unknown option '" + first + "'");
  return misuse(nullptr, "unknown command '" + first + "'");
}

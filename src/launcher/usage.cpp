/*
 * Formats the launcher's help and error texts from the command table and each command's option
 * list. Full help builds on the usage line, and misuse prints the same line to stderr, so one
 * change to an option's spec shows in both.
 */
#include "usage.h"

#include <string>

namespace launcher {
namespace {

std::string optionSynopsis(const OptionSpec& o) {
  // The short form is preferred when there is one: -m with the value name DIR gives [-m DIR].
  std::string s = o.shortName ? std::string("-") + o.shortName : std::string("--") + o.longName;
  if (o.valueName) s += std::string(" ") + o.valueName;
  return "[" + s + "]";
}

std::string optionColumn(const OptionSpec& o) {
  // Four spaces stand in for "-m, " so that the long names line up when an option has no short
  // form.
  std::string s = o.shortName ? std::string("-") + o.shortName + ", " : std::string("    ");
  s += std::string("--") + o.longName;
  if (o.valueName) s += std::string(" ") + o.valueName;
  return s;
}

}  // namespace

void printUsageLine(const Command& c, std::FILE* to) {
  std::string line = std::string("usage: pcside ") + c.name;
  // Continuation lines are indented by the length of the command part: for "usage: pcside run"
  // that is 17 columns, so wrapped words start under the first option.
  const size_t indent = line.size();
  size_t lineStart = 0;
  auto add = [&](const std::string& word) {
    // The 1 is the space put before the word; a line may fill 79 columns but not more.
    if (line.size() - lineStart + 1 + word.size() > 79) {
      line += "\n" + std::string(indent, ' ');
      // Points at the start of the new line, its indent included, so the width test above counts
      // the indent too.
      lineStart = line.size() - indent;
    }
    line += " " + word;
  };
  for (const OptionSpec& o : c.options) add(optionSynopsis(o));
  // The operands go in as one word and are therefore not split across lines.
  if (*c.operands) add(c.operands);
  std::fprintf(to, "%s\n", line.c_str());
}

void printCommandHelp(const Command& c, std::FILE* to) {
  printUsageLine(c, to);
  std::fprintf(to, "\n%s\n", c.summary);
  if (*c.details) std::fprintf(to, "\n%s", c.details);
  std::fputs("\nOptions:\n", to);
  // A left column longer than 24 characters is not cut; it pushes its description to the right.
  for (const OptionSpec& o : c.options) std::fprintf(to, "  %-24s %s\n", optionColumn(o).c_str(), o.description);
  std::fprintf(to, "  %-24s %s\n", "-h, --help", "show this help");
}

void printOverview(std::FILE* to) {
  std::fputs("usage: pcside COMMAND [OPTIONS] [ARGUMENTS]\n"
             "       pcside help COMMAND\n"
             "       pcside --version\n\n"
             "Powers an emulated PC side on from a machine folder and starts a program on it.\n\n"
             "Commands:\n",
             to);
  for (const Command* c : commandTable()) std::fprintf(to, "  %-12s %s\n", c->name, c->summary);
  std::fputs("\n'pcside help COMMAND' or 'pcside COMMAND --help' tells more; 'man pcside' tells all.\n", to);
}

// The exit code is returned so that a caller can print and leave in one statement. A null c means
// that no command applies, and the general usage is shown.
int misuse(const Command* c, const std::string& problem) {
  if (c) {
    std::fprintf(stderr, "pcside %s: %s\n", c->name, problem.c_str());
    printUsageLine(*c, stderr);
    std::fprintf(stderr, "Try 'pcside help %s' for more.\n", c->name);
  } else {
    std::fprintf(stderr, "pcside: %s\n", problem.c_str());
    std::fputs("usage: pcside COMMAND [OPTIONS] [ARGUMENTS]\nTry 'pcside --help' for more.\n", stderr);
  }
  return kExitMisuse;
}

}  // namespace launcher

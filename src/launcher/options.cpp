/*
 * Turns argument strings into an Invocation, guided by a command's OptionSpec table. parseOptions
 * walks the arguments once, sorting them into options and operands, and stops at the first error
 * with its text. Options are stored under their long name however they were typed, so has and
 * value need only that name. Operand counts are left to the caller.
 */
#include "options.h"

namespace launcher {
namespace {

const OptionSpec* findLong(const std::vector<OptionSpec>& specs, const std::string& name) {
  for (const OptionSpec& s : specs)
    if (name == s.longName) return &s;
  return nullptr;
}

const OptionSpec* findShort(const std::vector<OptionSpec>& specs, char name) {
  for (const OptionSpec& s : specs)
    if (s.shortName != 0 && s.shortName == name) return &s;
  return nullptr;
}

// A lone "-" and an empty string count as operands or values, but "-5" counts as an option.
bool looksLikeOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

}  // namespace

bool Invocation::has(const std::string& longName) const {
  for (const auto& o : options)
    if (o.first == longName) return true;
  return false;
}

// Scans to the end so that a later entry replaces an earlier one: "-m a -m b" gives b. A flag
// yields an empty string, so use has to ask whether it was given.
std::string Invocation::value(const std::string& longName, const std::string& fallback) const {
  std::string v = fallback;
  for (const auto& o : options)
    if (o.first == longName) v = o.second;
  return v;
}

std::string parseOptions(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                         bool endAtFirstOperand, Invocation& out) {
  size_t i = 0;
  // The value of an option: glued on, or the next argument (which may not
  // itself be an option, so that "-m --keys" is not a folder named --keys).
  auto takeValue = [&](const std::string& shown, const std::string& glued, bool hasGlued,
                       std::string& value) -> std::string {
    // hasGlued tells "--machine=", which is an error, from "--machine", which looks at the next
    // argument.
    if (hasGlued) {
      if (glued.empty()) return "option " + shown + " needs a value";
      value = glued;
      return "";
    }
    if (i + 1 >= args.size() || looksLikeOption(args[i + 1])) return "option " + shown + " needs a value";
    // Moves the main loop's own index, so the value is not read again as an operand.
    value = args[++i];
    return "";
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Must precede the looksLikeOption test, which "--" would pass. Everything after it becomes an
    // operand, even words starting with "-".
    if (a == "--") {
      for (++i; i < args.size(); ++i) out.operands.push_back(args[i]);
      break;
    }
    if (!looksLikeOption(a)) {
      // For "run -m D PROG -x" the operands are PROG and -x, the latter never looked up.
      if (endAtFirstOperand) {
        for (; i < args.size(); ++i) out.operands.push_back(args[i]);
        break;
      }
      out.operands.push_back(a);
      continue;
    }
    if (a == "-h" || a == "--help") {
      // Parsing goes on, so a bad option later in the line is still reported.
      out.help = true;
      continue;
    }
    if (a.rfind("--help=", 0) == 0) return "option --help takes no value";
    if (a[1] == '-') {
      size_t eq = a.find('=');
      // In "--machine=/tmp" eq is 9: the name is the 7 characters from 2, the value starts at 10.
      std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      const OptionSpec* spec = findLong(specs, name);
      if (!spec) return "unknown option '--" + name + "'";
      std::string value;
      if (spec->valueName) {
        std::string err = takeValue("--" + name, eq == std::string::npos ? "" : a.substr(eq + 1),
                                    eq != std::string::npos, value);
        if (!err.empty()) return err;
      } else if (eq != std::string::npos) {
        return "option --" + name + " takes no value";
      }
      out.options.emplace_back(spec->longName, value);
      continue;
    }
    // One or more short options: -x, -mDIR, -m DIR.
    for (size_t k = 1; k < a.size(); ++k) {
      // Each letter is looked up in the table alone, so an h inside a group is not taken as help.
      const OptionSpec* spec = findShort(specs, a[k]);
      if (!spec) return std::string("unknown option '-") + a[k] + "'";
      std::string value;
      if (spec->valueName) {
        std::string err = takeValue(std::string("-") + a[k], a.substr(k + 1), k + 1 < a.size(), value);
        if (!err.empty()) return err;
        out.options.emplace_back(spec->longName, value);
        // The rest of the argument was the value: in -mDIR, the letters of DIR must not be read as
        // options.
        break;
      }
      out.options.emplace_back(spec->longName, "");
    }
  }
  return "";
}

}  // namespace launcher

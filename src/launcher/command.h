// A sub-command of the launcher: its grammar, its help and what it does.
// Each lives in its own file and is listed once in command_table.cpp.
#pragma once

#include <cstddef>
#include <vector>

#include "options.h"

namespace launcher {

struct Command {
  const char* name;       // "run"
  const char* operands;   // "[PROGRAM [TAIL...]]" as shown in the usage line
  const char* summary;    // one line for `pcside --help`
  const char* details;    // more lines for `pcside help NAME`, or ""
  std::vector<OptionSpec> options;
  size_t minOperands = 0;
  size_t maxOperands = 0;          // kAnyNumber for no limit
  bool endAtFirstOperand = false;  // the operands are a program and its own words
  int (*run)(const Invocation&) = nullptr;
};

constexpr size_t kAnyNumber = static_cast<size_t>(-1);

// Exit codes shared by every command.
constexpr int kExitFailed = 1;  // the work could not be done
constexpr int kExitMisuse = 2;  // the command line is wrong

// Every command, in the order `pcside --help` lists them.
const std::vector<const Command*>& commandTable();
const Command* findCommand(const char* name);

}  // namespace launcher

// A pseudo-terminal of 80 x 25 for a host program.
#pragma once

#include <string>

namespace pcside::hostrun {

struct PseudoTerminal {
  int master = -1;         // ours: the child's output, its keys
  int slave = -1;          // kept open here to see what the child has not read yet
  std::string slavePath;   // the child opens it as its controlling terminal

  PseudoTerminal() = default;
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  ~PseudoTerminal();

  // Opens the pair (80 columns, 25 lines, UTF-8 input); an errno value on failure.
  int open();
  void closeSlave();
  // Bytes typed that the child has not read yet (in the line mode: of
  // whole lines). Bytes just written to the master may still be on their
  // way and are not counted.
  int unread() const;
  // Whether the child reads whole lines (the terminal's canonical mode).
  bool readsLines() const;
};

}  // namespace pcside::hostrun

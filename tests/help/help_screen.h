// Reading the help programs' text window, (2,2)-(79,16) on the screen, and
// running a help program in this process with a key script.
#pragma once

#include <functional>
#include <string>

#include "pcside/machine.h"
#include "pcside/runtime.h"
#include "support/test_machine.h"

namespace helptest {

// Window column and row 1-based; the window is 78 columns by 15 rows.
inline std::string windowText(int column, int row, int length) {
  return testsupport::screenText(column + 1, row + 1, length);
}
inline std::string windowRow(int row) { return windowText(1, row, 78); }

// A line as it should stand on a window row: blanks up to the column, the
// text, blanks to the window's right edge.
inline std::string placed(int column, const std::string& text) {
  std::string row(static_cast<size_t>(column - 1), ' ');
  row += text;
  row.resize(78, ' ');
  return row;
}

inline bool blankRow(int row) { return windowRow(row) == std::string(78, ' '); }

inline std::string rule() { return std::string(78, '\xC4'); }

// Runs a program body with the keys and returns its exit code.
inline int run(testsupport::TestMachine& m, const std::string& keys, const std::function<void()>& body) {
  m.keys(keys);
  return pcside::runAttached("", [&](const std::string&) { body(); });
}

inline uint32_t bells() { return pcside::machine().bellCount; }

// All 25 rows of the screen with their attributes, to compare two moments.
inline std::string wholeScreen() {
  std::string s;
  for (int row = 1; row <= 25; ++row) s += testsupport::screenRow(row) + testsupport::screenAttributes(1, row, 80);
  return s;
}

}  // namespace helptest

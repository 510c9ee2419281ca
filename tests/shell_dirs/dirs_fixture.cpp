/*
 * Reads the test screen and the DOS state for the directory tests, shifting window coordinates by
 * one cell to screen coordinates.
 */
#include "dirs_fixture.h"

#include "pcside/dos/dos.h"
#include "support/test_machine.h"

namespace dirstest {
namespace {

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::string WindowRow(int row) { return trimmed(testsupport::screenText(2, row + 1, 78)); }

std::string WindowText(int column, int row, int length) {
  return testsupport::screenText(column + 1, row + 1, length);
}

std::string WindowAttributes(int column, int row, int length) {
  return testsupport::screenAttributes(column + 1, row + 1, length);
}

std::string InfoLine() { return trimmed(testsupport::screenText(2, 18, 78)); }

std::string DosCurrentPath() {
  std::string directory;
  pcside::dos::getCurrentDirectory(0, directory);
  // DOS reports the directory without drive or leading backslash, and drive 0 is A:, so 2 and
  // "WORK" give "C:\WORK".
  return std::string(1, static_cast<char>('A' + pcside::dos::currentDrive())) + ":\\" + directory;
}

}  // namespace dirstest

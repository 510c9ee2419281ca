/*
 * Gathers machine and DOS facts into one text screen, then offers a drive test.
 * ShowSystemInformation opens the window, draws the facts and puts the question below them; a yes
 * blanks the facts and the question so the tests can use the same rows, and both answers end in
 * the same closing call. The equipment facts come from one reading of the BIOS equipment word,
 * whose bits the text helpers and the masks here turn into words.
 */
#include <cstdint>
#include <string>

#include "pcside/bios.h"
#include "pcside/console.h"
#include "pcside/dos/dos.h"
#include "shell/boxes_key.h"
#include "shell/commands/drive_test.h"
#include "shell/commands/equipment_text.h"
#include "shell/commands/information.h"
#include "shell/commands/information_window.h"
#include "shell/main_screen.h"
#include "toolkit/screen.h"

namespace varnok {
namespace {

namespace bios = pcside::bios;
namespace dos = pcside::dos;

constexpr int kSecondColumn = 40;
constexpr int kQuestionRow = 15;
constexpr uint8_t kReturn = 13;

constexpr uint16_t kCoprocessorBit = 1u << 1;
constexpr uint16_t kGamePortBit = 1u << 12;

struct FactRow {
  int row;
  std::string first;   // from column 1
  std::string second;  // from column 40, written after the first
};

// The memory figures: the shell's heap holds nothing while this screen is
// up, so all of its free space is one block.
std::string memoryText() {
  const std::string freeK = std::to_string(ShellHeapFreeK());
  return "Current RAM Status: FREE-" + freeK + "K   CONTIGUOUS-" + freeK + "K   TOTAL-" +
         std::to_string(bios::memorySizeK()) + "K";
}

void drawFacts() {
  // Read afresh every time: a child program may have changed any of them.
  const uint16_t equipment = bios::equipmentWord();
  const FactRow rows[] = {
      {3, "  BridgeBoard Type: " + CardText(bios::modelByte()), ""},
      {5, memoryText(), ""},
      {7, std::string("     Verify Status: ") + (dos::verifyFlag() ? "Verified       " : "NOT Verified   "),
       std::string("      CTRL-BREAK: ") + (dos::breakFlag() ? "Performed." : "NOT Performed.")},
      {8, "       DOS Version: " + std::to_string(dos::versionMajor()) + "." + std::to_string(dos::versionMinor()),
       "  Serial Printer: " + SerialPrinterText(equipment)},
      {9, "        Printer(s): " + PrinterText(equipment), " Modem/Serial(s): " + SerialText(equipment)},
      {10, "        Game/Mouse: " + PresenceText(equipment & kGamePortBit), "     DMA Capable: " + DmaText(equipment)},
      {11, "        8087/80287: " + PresenceText(equipment & kCoprocessorBit),
       "   Default Video: " + VideoText(equipment)},
      {12, FloppyText(equipment), "Generating Beeps: [Sound Is Optional]"},
  };
  for (const FactRow& r : rows) {
    toolkit::WriteAt(1, r.row, r.first);
    // Column 40 is fixed, so a first text longer than 39 characters has its tail overwritten by
    // the second; rows with an empty second text keep their full length.
    if (!r.second.empty()) toolkit::WriteAt(kSecondColumn, r.row, r.second);
  }
  // The beeps come after the rows so that the Generating Beeps text is already on screen.
  pcside::console::write("\a\a");
}

bool askToTestDrives() {
  toolkit::WriteCentred(kQuestionRow, "Should I Check The Disk Drives [y/N]?");
  for (;;) {
    const BoxKey key = ReadBoxKey();  // other keys are ignored without a sound
    if (key.is('Y')) return true;
    // RETURN takes the capital N of the prompt as the default.
    if (key.is('N') || key.is(kReturn)) return false;
  }
}

void testDrives() {
  // Clears from the question up to row 3, the first fact row, to leave the tests an empty area
  // starting at the cursor set next.
  for (int row = kQuestionRow; row >= 3; --row) toolkit::WriteAt(1, row, std::string(76, ' '));
  pcside::console::gotoXY(1, 3);
  for (char letter : {'A', 'B', 'C'}) AskAndTestDrive(letter);
  toolkit::WaitForReturn(kQuestionRow);
}

}  // namespace

void ShowSystemInformation() {
  OpenInformationWindow("VARNOK V1.4   Sidecar/BridgeBoard System Information Utility V2.0:");
  drawFacts();
  if (askToTestDrives()) testDrives();
  CloseInformationWindow("System Information Done.");
}

}  // namespace varnok

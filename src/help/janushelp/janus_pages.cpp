/*
 * Holds the text of the numbered help pages and finds the page that belongs to a pressed menu
 * digit. The pages sit in one table whose order is the menu's order, so a digit turns into an
 * index by subtraction. Morva14Main passes each ordinary key except "0" to FindJanusPage and shows
 * the page it gets back, screen by screen. A key without a page yields nullptr, and the menu loop
 * then just reads the next key.
 */
#include "help/janushelp/janus_pages.h"

#include <array>

namespace help {
namespace {

// The table is built on the first call and lives until the program ends. Titles and lines are
// views of string literals, so nothing is copied or freed; text built at run time would need an
// owner that lives as long as the table.
const std::array<JanusPage, kJanusPageCount>& Pages() {
  // Position decides the key: the first entry answers "1", the sixth "6". Moving an entry means
  // moving its row in kMenuRows in morva14.cpp too. More entries than kJanusPageCount do not
  // compile, but fewer do: the rest become pages with no screens, for which showPage draws
  // nothing. The AutoBoot entry has two screens, and since the RETURN prompt between them uses
  // window row 15, the first one's lines must end above that row.
  static const std::array<JanusPage, kJanusPageCount> pages{{
      {{{"Adding a second floppy disk drive HELP:", {
          "A2088D/SideCar: An Amiga 3 1/2\" A1010 compatible or an Amiga 5 1/4\"",
          "          A1020 compatible floppy drive can be attached to the external",
          "          disk drive port at the rear of the A2088D or SideCar.  For a",
          "          3 1/2\" drive, add this line to the CONFIG.SYS file on the",
          "          diskette that you boot with:",
          "              DRIVPARM=/D:01",
          "A2286D:   This BridgeBoard has no external disk drive port, but the ribbon",
          "          cable of the internal 5 1/4\" 1.2MB drive has a second connector",
          "          for an internal 3 1/2\" 1.44MB floppy drive.",
      }}}},
      {{{"AMouse Help:", {
          "     AMouse is a Janus utility that Commodore-Amiga supplies with every",
          "new A2088D and A2286D BridgeBoard.  It lets the Amiga mouse emulate an",
          "IBM mouse in an IBM PCWindow.  For it to work, BINDDRIVERS and PCDISK",
          "must have been run first and the BridgeBoard must be fully booted; then",
          "run AMouse on the Amiga side and type AMOUSE in the IBM window.",
          "A message then says that AMouse is active, and the title bar of the",
          "PCWindow tells on which port it listens.  The default is the right-hand",
          "port; if there is no second mouse on that port, press Left-Amiga-P to",
          "swap the ports.  The Amiga pointer then stands still while the IBM",
          "pointer moves.  Two mouse drivers are also supplied, for use with",
          "WINDOWS and EXCEL.",
      }}}},
      {{{"Creating an AutoBoot Volume HELP:", {
            "     An Amiga hard drive can carry a partition for the BridgeBoard, the",
            "AutoBoot volume; this is a new feature of Janus V2.0.  First create",
            "the AutoBoot volume on the Amiga hard drive with:",
            "      C:MakeAB <Drive:><FileName>   IE.  MakeAB DH2:DriveC",
            "MakeAB asks for technical details of the volume; you may need the",
            "manual of your hard drive to answer them.  For example, a Supra/Quantum",
            "105MB drive with a 20MB drive C: was made with:",
            "    Heads = 6     Sectors Per Track = 34   Cylinders = 201",
            "    Total File Size Will Be 20,994,560 bytes",
            "Formatting the AutoBoot volume then takes about 12 minutes, so be",
            "patient.",
        }},
        {"AutoBoot Volume (Continued) HELP:", {
            "     When the Amiga side is done, boot the BridgeBoard from floppy and",
            "run PCDisk on the Amiga side: an AutoBoot volume can only be used while",
            "PCDisk runs.",
            "     Then run the IBM program FDISK from a copy of the master MS-DOS",
            "diskette, booted from floppy, and accept all its default values.  When",
            "you are told to reset the BridgeBoard, double-click the PCHard icon in",
            "the SYS:PC drawer and boot the BridgeBoard from floppy again.",
            "     Run PCDisk on the Amiga, then the MS-DOS format command:",
            "    A> FORMAT C: /S  <<RETURN>>",
            "This formats the AutoBoot volume and puts MS-DOS on it.  From then on the",
            "BridgeBoard can boot from the Amiga hard drive.",
        }}}},
      {{{"Product List:", {
          "M.A.S.T. Unidrive  - as external 3 1/2\" 720K IBM disk drive.",
          "Commodore A1010    - \"     \"       \"      \"   \"    \"     \"  ",
          "Commodore A1020    - as external 5 1/4\" 360K IBM disk drive.",
          "Anchor 2400i modem - Internal 2400 baud modem",
          "Commodore 920      - replacement internal 5 1/4\" drive.",
          "Commodore 910      - replacement internal 3 1/2\" drive.",
          "ATI EGA Wonder     - EGA graphics card.",
          "LogiTech Mouse     - DOES NOT WORK!!",
      }}}},
      {{{"Setting up a second 3 1/2\" drive:", {
          "     The MS-DOS boot diskette holds the file CONFIG.SYS, which MS-DOS",
          "reads before AUTOEXEC.BAT and which describes the configuration of",
          "the system.  An external 3 1/2\" drive on an A2088D or SideCar needs",
          "the line DRIVPARM=/D:01 in CONFIG.SYS.  To add it with EDLIN, type",
          "A>EDLIN CONFIG.SYS and at the \"*\" prompt type I and press RETURN.",
          "Type the DRIVPARM line, press RETURN and then CTRL-C to get the \"*\"",
          "prompt back.  Q abandons the change, while E saves it and leaves",
          "EDLIN.",
          "     Then press CTRL-ALT-DEL, but only after the drive light has gone",
          "out.  From then on the external floppy reads and writes 720K",
          "diskettes.",
      }}}},
      {{{"Adding a second monitor:", {
          "     Remove the cover of the A2000 or SideCar and put the graphics card",
          "into one of the IBM PC/XT/AT expansion slots.  Connect the video cable",
          "to the card and to the monitor.  Set the DEFAULT VIDEO DISPLAY MODE",
          "jumpers to NONE.  Note well: this differs from the BridgeBoard owner's",
          "manual, but it was the only set-up found to work (with a low-cost",
          "generic monochrome card and Commodore's 1402 white-phosphor monitor).",
          "     A second monitor is recommended for high-resolution text and",
          "full-speed screen updates, with no blocky characters on the",
          "screen.",
      }}}},
  }};
  return pages;
}

}  // namespace

// The pointer leads into the static table, so it stays valid and the caller must not free it.
const JanusPage* FindJanusPage(char key) {
  // With six pages the upper bound is '0' + 6, which is '6'. The menu's "7" to "9" therefore give
  // nullptr, as do letters and control keys. The test has to come before the subtraction: a key
  // below '1' would give a negative difference, which as size_t is a huge index.
  if (key < '1' || key > '0' + kJanusPageCount) return nullptr;
  // For example, '3' - '1' is 2, the third entry, which is the AutoBoot page.
  return &Pages()[static_cast<size_t>(key - '1')];
}

}  // namespace help

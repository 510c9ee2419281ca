/*
 * Holds the text of the shell's help pages in one table and turns a page into finished screen
 * lines. A caller passes a page number to FindCommandPage, tests the result for nullptr, and hands
 * the page to FormatPageLines, which lays out each label and text around the page's colon column.
 * The table is built once, on the first lookup with a valid number, and only read after that, so
 * page pointers stay good while the program runs. A page does not carry its number: its place in
 * the table is its number, and the key tables in command_keys.cpp depend on it.
 */
#include "help/cmdhelp/command_pages.h"

#include <array>

namespace help {
namespace {

// The cursor keys as the PC character set draws them: up, right, down, left.
#define ARROWS "\x18\x1A\x19\x1B"

// With the colon in column 9 a label may have up to 8 characters, which "AMIGADOS" uses in full:
// the letters take columns 1 to 8, then come the colon and two blanks, and the text starts in
// column 12. The text window runs from screen column 2 to 79, so 67 of its 78 columns are left for
// the text of a line.
constexpr int kColon = 9;        // the usual pages
// Column 8 gives the text 68 columns instead of 67, but leaves only 7 characters for a label.
// "PURPOSE" just fits; "AMIGADOS" would not, and its colon would slip to column 9. The JLink and
// Info pages, which use this value, have no label longer than "PURPOSE", and a label added to them
// has to keep to that length to stay aligned.
constexpr int kColonLeft = 8;    // the two pages set one column further left

// Gives access to the page table, whose order is the numbering: the first entry is page 1, the
// last is page 36. Inserting or moving a page shifts the numbers of others, and the tables in
// command_keys.cpp must then be changed to match. If the UnArc page were put in front of the
// Configure page, for example, F5 (page 34) would show UnArc and F9 (page 35) would show
// Configure. The row headings between the entries only group them and play no part in the
// numbering.
const std::array<CommandPage, kCommandPageCount>& Catalogue() {
  // A local static is built when control first gets here, and only once even with several threads.
  // It cannot be constexpr, because the pages own vectors with heap memory. Titles, labels and
  // texts are views of string literals, which live as long as the program; an entry must not be
  // given a view of a temporary string. More than kCommandPageCount entries do not compile, but
  // fewer do: the array then ends in pages without title or lines, so the constant must change
  // together with the table.
  static const std::array<CommandPage, kCommandPageCount> pages{{
      // ---- FILE row ----
      {"FILE:  Copy Help", kColon, {
          {"PURPOSE", "Allows the user to copy a file."},
          {"HOTKEY", "C"},
          {"HELP", "Move the selection bar with the " ARROWS " keys to the file you want"},
          {"", "to copy and press \"C\".  VARNOK then asks for the name of a file"},
          {"", "that does not exist yet.  That new file becomes an exact copy of"},
          {"", "the selected file."},
          {"MSDOS", "COPY <filename> <filename> \"RETURN\""},
          {"AMIGADOS", "COPY <filename> <filename> \"RETURN\""},
      }},
      {"FILE:  BackUp Help", kColon, {
          {"PURPOSE", "Creates a copy of the selected file.  The copy has a \".BAK\""},
          {"", "file extension."},
          {"HOTKEY", "B"},
          {"HELP", "Move the selection bar to the file that you want to back up and"},
          {"", "press \"B\".  A backup of the file is then created under the same"},
          {"", "name, with the extension \".BAK\"."},
          {"MSDOS", "COPY <filename.ext> <filename.BAK> \"RETURN\""},
          {"AMIGADOS", "COPY <filename> <filename.BACKUP>  \"RETURN\""},
      }},
      {"FILE:  Move Help", kColon, {
          {"PURPOSE", "This command will move a file that you point to."},
          {"HOTKEY", "M"},
          {"HELP", "Point at the source file with the " ARROWS " keys and press \"M\"."},
          {"", "A window pops up and asks for the path and file name that the"},
          {"", "file is to be copied to.  A path given alone must end in \":\" or"},
          {"", "\"\\\"; the source file's own name is then used for the copy."},
          {"", "If the copy succeeds, the source file is deleted."},
          {"", "If the copy fails, the source file is left where it was, and the"},
          {"", "copy, if one was made at all, may be damaged and should be"},
          {"", "checked."},
          {"MSDOS", "COPY <filename1> <filename2> \"RETURN\" DEL <filename1> \"RETURN\""},
          {"AMIGADOS", "RENAME <filename1> <drive:subdirectory/filename2> \"RETURN\""},
      }},
      {"FILE:  ReName Help", kColon, {
          {"PURPOSE", "Allows the user to change the name of an already existing file."},
          {"HOTKEY", "N"},
          {"HELP", "Point at the file that you want to rename and press \"N\"."},
          {"", "A window pops up and asks for the new name of the file; that name"},
          {"", "must not be in use already."},
          {"", "Type the new name and press \"RETURN\"."},
          {"", "The result line then tells whether the file was renamed."},
          {"MSDOS", "REN <Existing Filename> <New Filename> \"RETURN\""},
          {"AMIGADOS", "ReName <Existing Filename> <New Filename> \"RETURN\""},
          {"ALIAS", "ALIAS REN RENAME [] []"},
      }},
      {"FILE: Delete Help", kColon, {
          {"PURPOSE", "This command deletes or Kills a file that already exists on disk."},
          {"HOTKEY", "L"},
          {"HELP", "Point at the file that you want to delete and press \"L\"."},
          {"", "A window then pops up and asks you to confirm the deletion."},
          {"", "Press \"Y\" to delete the file, or press \"N\" or \"RETURN\" to stop"},
          {"", "the command and keep the file."},
          {"MSDOS", "DEL <Drive:><Filename> \"RETURN\""},
          {"AMIGADOS", "DELETE <Drive:><Filename>|<Filename>|... \"RETURN\""},
          {"ALIAS", "ALIAS DEL DELETE []"},
      }},
      {"FILE:  Attribute Help", kColon, {
          {"PURPOSE", "Provides a simple method for the user to set file attributes"},
          {"HOTKEY", "A"},
          {"HELP", "Move the selection bar to the file whose attributes you want to"},
          {"", "change and press \"A\".  VARNOK then asks four questions, one for"},
          {"", "each attribute bit, to be answered yes or no."},
          {"", "Pressing \"N\" or \"RETURN\" leaves that attribute bit not set,"},
          {"", "while pressing \"Y\" sets it."},
          {"MSDOS", "ATTRIB <+-r> <+-a> <Drive:><SubDirectory><Filename> \"RETURN\""},
          {"AMIGADOS", "PROTECT <Filename> <Protect bits +=on, -=off> \"RETURN\""},
      }},
      {"FILE:  Print Help", kColon, {
          {"PURPOSE", "Lets the user Print an ASCII-Text file to the printer."},
          {"HOTKEY", "P"},
          {"HELP", "Point at the file that you want to print and press \"P\"."},
          {"", "Then answer a series of questions about the print quality, page"},
          {"", "numbers and a comment header, and tell VARNOK whether the"},
          {"", "printer is fed single sheets or continuous computer paper."},
          {"", "With single sheets the printer stops after each page so that a"},
          {"", "new sheet can be put in:  press \"RETURN\" to go on once it is in,"},
          {"", "or press \"Q\" or \"ESC\" to quit printing."},
          {"MSDOS", "PRINT <filename> \"RETURN\""},
          {"AMIGADOS", "TYPE  <filename> PRT: \"RETURN\""},
          {"ALIAS", "PRINT RUN > NIL: TYPE [] PRT:  for background printing."},
      }},
      {"FILE:  Read Help", kColon, {
          {"PURPOSE", "Lets you view an ASCII-Text file on screen."},
          {"HOTKEY", "D"},
          {"HELP", "Point at the file that you want to read and press \"D\"."},
          {"", "The file is shown on the screen one section at a time."},
          {"", "Press \"RETURN\" to see the next section, or \"T\" to go back to"},
          {"", "the top of the file.  \"ESC\" or \"Q\" leaves the file and returns"},
          {"", "you to VARNOK."},
          {"MSDOS", "TYPE <ASCII-Text filename> | MORE \"RETURN\""},
          {"AMIGADOS", "MORE <ASCII-Text filename> \"RETURN\"   OR"},
          {"", "TYPE <ASCII-Text filename> \"RETURN\""},
      }},
      {"FILE:  Edit Help", kColon, {
          {"PURPOSE", "This command allows the user to edit an ASCII-Text file."},
          {"HOTKEY", "E"},
          {"HELP", "An editor must have been named with the F5 Configure option."},
          {"", "Commodore supplies the editor EDLIN with MS-DOS, but any editor"},
          {"", "that takes a file name as its parameter will do."},
          {"", "Point at the file that you want to edit and press \"E\"."},
          {"", "The editor is then started with that file loaded."},
          {"", "When you leave the editor, VARNOK carries on just where you left"},
          {"", "it."},
          {"MSDOS", "EDLIN <Filename> \"RETURN\""},
          {"AMIGADOS", "ED <Filename> \"RETURN\""},
          {"ALIAS", "ALIAS EDLIN ED []"},
      }},
      {"FILE:  EXecute Help", kColon, {
          {"PURPOSE", "Provides an easy way to run a second program from within VARNOK."},
          {"HOTKEY", "X"},
          {"HELP", "Point at the program file that you want to run and press \"X\"."},
          {"", "An entry prompt then pops up and asks for the parameters that"},
          {"", "the program needs, if it needs any."},
          {"", "For example, when the program is EDLIN, the parameter would be"},
          {"", "the name of the file to edit, such as \"AUTOEXEC.BAT\".  Type the"},
          {"", "parameters and press \"RETURN\" to start the program."},
          {"", "NOTE:  VARNOK V1.4 stays in memory while the program runs,"},
          {"", "   and resumes as soon as the program ends."},
          {"MSDOS", "<Filename to execute> <Parameter list> \"RETURN\""},
          {"AMIGADOS", "<Filename to execute> <Paramater list> \"RETURN\""},
      }},
      {"FILE:  HexView Help", kColon, {
          {"PURPOSE", "Display a file in HEX form."},
          {"HOTKEY", "H"},
          {"HELP", "Point at the file with the " ARROWS " keys and press \"H\"."},
          {"", "The file is then shown in hexadecimal.  Press \"RETURN\" to go on,"},
          {"", "\"T\" to go back to the top, or \"Q\" or \"ESC\" to end the display"},
          {"", "and return to VARNOK."},
          {"MSDOS", "none"},
          {"AMIGADOS", "TYPE <filename> HEX \"RETURN\""},
          {"ALIAS", "HEX TYPE [] HEX"},
      }},

      // ---- DIR row ----
      {"DIRECTORY:  Change Directory Help", kColon, {
          {"PURPOSE", "This command lets you change the current directory"},
          {"HOTKEY", "G or RETURN"},
          {"HELP", "Point at the sub-directory that you want to enter and press \"G\""},
          {"", "or \"RETURN\".  The status line tells whether the change worked."},
          {"", "To change to another drive, hold down ALT and press the drive"},
          {"", "letter."},
          {"MSDOS", "CD <Drive:><SubDirectory> \"RETURN\""},
          {"AMIGADOS", "CD <Drive:><SubDirectory> \"RETURN\""},
      }},
      {"DIRECTORY: Make Directory Help", kColon, {
          {"PURPOSE", "This command allows the user to Create a new directory."},
          {"HOTKEY", "K"},
          {"HELP", "After you press \"K\", VARNOK asks for the name of the directory"},
          {"", "that you want to create."},
          {"", "VARNOK first makes sure that no directory of that name exists"},
          {"", "already, and gives an error message if one does."},
          {"", "Otherwise it tries to create the directory, and the status line"},
          {"", "tells whether that succeeded or failed."},
          {"MSDOS", "MD <Drive:><SubDirectory> \"RETURN\""},
          {"AMIGADOS", "MakeDir <Drive:><SubDirectory> \"RETURN\""},
          {"ALIAS", "ALIAS MD MAKEDIR []"},
      }},
      {"DIRECTORY:  RemOve Help", kColon, {
          {"PURPOSE", "Lets the user remove an already existing, but empty, directory."},
          {"HOTKEY", "O"},
          {"HELP", "Point at the directory that you want to remove and press \"O\"."},
          {"", "The result line then tells you whether the directory was"},
          {"", "removed or not."},
          {"", "NOTE:  A failure may mean that the directory is not empty;"},
          {"", "   only an empty directory is removed."},
          {"MSDOS", "RMDIR or RD <Existing Directory Name> \"RETURN\""},
          {"AMIGADOS", "Delete <Directory Name> <<ALL>> \"RETURN\""},
          {"ALIAS", "ALIAS RD DELETE []"},
      }},
      {"Directory Control Help:", kColon, {
          {"PURPOSE", "Provides quicker path/directory control."},
          {"HOTKEY", "-, =, and \\"},
          {"HELP", "-:  moves from the current directory up to its parent"},
          {"", "   directory."},
          {"", "=:  moves back to the directory that was current before"},
          {"", "   the last change."},
          {"", "\\:  moves straight to the root directory of the"},
          {"", "   disk."},
      }},

      // ---- DISK row ----
      {"DISK:  Verify Help", kColon, {
          {"PURPOSE", "Permits the user to verify the media of a diskette."},
          {"HOTKEY", "V"},
          {"HELP", "You are asked to pick the drive that holds the diskette to be"},
          {"", "verified, from A to H."},
          {"", "Press \"ESC\" to cancel the command."},
          {"", "Pick only a drive that really exists:  if you have only the"},
          {"", "drives A: and B:, do not pick C:."},
          {"MSDOS", "CHKDSK <Drive:> \"RETURN\""},
          {"AMIGADOS", "INFO   <Drive:> \"RETURN\""},
          {"ALIAS", "ALIAS CHKDSK INFO []"},
      }},
      {"DISK: Copy Help", kColon, {
          {"PURPOSE", "Allows the user to duplicate a diskette."},
          {"HOTKEY", "Y"},
          {"HELP", "You are asked for the letter of the SOURCE disk, and then for"},
          {"", "the letter of the TARGET disk.  \"ESC\" at either prompt stops"},
          {"", "the command."},
          {"", "Press only the letter; no \"RETURN\" is needed."},
          {"", "The F5 Configure option must name a working disk-copy program"},
          {"", "that takes the source drive as its first parameter and the"},
          {"", "target drive as its second."},
          {"MSDOS", "DISKCOPY <SOURCE Drive:> <TARGET Drive:>"},
          {"AMIGADOS", "DiskCopy <SOURCE Drive:> <TARGET Drive:> <<NoVerify>> \"RETURN\""},
      }},
      {"DISK:  Initialize Help", kColon, {
          {"PURPOSE", "Allows the user to initialize a diskette."},
          {"HOTKEY", "Z"},
          {"HELP", "You are asked for the letter of the drive to initialize."},
          {"", "The next prompt asks about a volume name:  if you answer \"Y\","},
          {"", "you are asked to name the disk once the format program has"},
          {"", "finished."},
          {"", "The F5 Configure option must name a working format program that"},
          {"", "takes the drive as its first parameter and \"/V\" as its"},
          {"", "volume-name parameter."},
          {"MSDOS", "FORMAT <Drive:> <</V/S>> \"RETURN\""},
          {"AMIGADOS", "Format Drive <Drive:> Name <VolumeName> <<QUICK>> \"RETURN\""},
          {"ALIAS", "ALIAS FORMAT SYS:SYSTEM/FORMAT DRIVE [] NAME []"},
      }},

      // ---- JAN row ----
      {"JANUS:  JLink Help", kColonLeft, {
          {"PURPOSE", "This option controls the JANUS JLINK application."},
          {"HOTKEY", "J"},
          {"HELP", "Press \"J\", and then one of these keys:"},
          {"", "        \"C\" to create a new device,"},
          {"", "        \"M\" to mount an existing device,"},
          {"", "        \"U\" to unmount an existing device,"},
          {"", "        \"S\" to show all available JLink devices, or \"ESC\" to stop."},
          {"", "Depending on your choice, a few short prompts follow."},
          {"", "Type the Amiga path of a JLink device with drive, sub-directory"},
          {"", "and file name, and no blanks between them."},
          {"SYNTAX", "JLINK <<IBMDriveLetter:> \"SPACE\" <AmigaDrive:><AmigaPath/>"},
          {"", "<AmigaFileName> </C|/R|/U> \"RETURN\""},
      }},
      {"JANUS:  ARead Help", kColon, {
          {"PURPOSE", "Provides easy access to the ARead program supplied by"},
          {"", "Commodore-Amiga (TM).  Lets you transfer files from the"},
          {"", "Amiga to the BridgeBoard/SideCar device."},
          {"HOTKEY", "R"},
          {"HELP", "Press \"R\".  VARNOK asks for the name of the Amiga file to"},
          {"", "transfer, with its whole path."},
          {"", "The next prompt asks for the IBM file name, with its whole path"},
          {"", "unless the file is to go into the current directory."},
          {"", "Then you are asked whether the file is TEXT:  answer \"Y\" if it"},
          {"", "is, or \"N\" or \"RETURN\" if it is not."},
          {"", "The file is then transferred."},
          {"SYNTAX", "ARead <AMIGA path:filename> <IBM path:filename> <</B>>"},
      }},
      {"JANUS:  AWrite Help", kColon, {
          {"PURPOSE", "Provides easy access to the AWrite program supplied by"},
          {"", "Commodore-Amiga (TM).  Lets you transfer files from the"},
          {"", "BridgeBoard/SideCar device to the Amiga."},
          {"HOTKEY", "W"},
          {"HELP", "Point with the " ARROWS " keys at the file to be sent from the IBM"},
          {"", "disk to an Amiga disk, and press \"W\"."},
          {"", "VARNOK asks for the Amiga file name; pressing \"RETURN\" alone"},
          {"", "takes the IBM name as the Amiga name."},
          {"", "Then it asks whether the file is a TEXT file; answer \"Y\" or"},
          {"", "\"N\"."},
          {"", "The outcome is shown when AWrite has finished."},
          {"SYNTAX", "AWrite <IBM path:filename> <AMIGA path:filename> <</B>>"},
      }},
      {"JANUS:  ATime Help", kColon, {
          {"PURPOSE", "Provides easy access to the ATIME program supplied by"},
          {"", "Commodore-Amiga (TM).  Sets the BridgeBoard/SideCar time"},
          {"", "and date, according to the Amiga battery clock/calendar."},
          {"HOTKEY", "T"},
          {"HELP", "ATime must have been run on the Amiga side first, or this"},
          {"", "option cannot read the Amiga's clock and calendar correctly."},
          {"MSDOS", "SetClock -R \"RETURN\""},
          {"", "This command is provided by Commodore with their"},
          {"", "IBM PC/XT/AT compatibles."},
          {"", "(COLT, PC20, PC40, PC60, Select Edition, and Select Edition 286)"},
          {"AMIGADOS", "SetClock LOAD \"RETURN\""},
      }},
      {"JANUS:  AMouse Help", kColon, {
          {"PURPOSE", "Provides easy access to the AMouse program supplied by"},
          {"", "Commodore-Amiga (TM).  Lets the Amiga mouse emulate an IBM"},
          {"", "mouse in an IBM window.   USE Left-Amiga-P To Swap Ports!"},
          {"HOTKEY", "U"},
          {"HELP", "AMouse expects a second mouse on the second mouse/joystick port"},
          {"", "of the Amiga 1000/2000."},
          {"", "If you have only one mouse and use it in both the Amiga and the"},
          {"", "IBM windows, press Left-Amiga P to swap the ports back and"},
          {"", "forth."},
      }},
      {"SYSTEM:  Refresh file list", kColon, {
          {"PURPOSE", "Re-reads the diskettes directory to manually update the directory"},
          {"", "display window."},
          {"HOTKEY", "\"SPACE BAR\""},
          {"HELP", "When the directory display may be wrong or out of date, for"},
          {"", "instance after a diskette was changed, press the space bar."},
          {"", "VARNOK then reads the directory from the disk again and shows"},
          {"", "it anew."},
      }},

      // ---- SYS row ----
      {"SYSTEM:  Info Help", kColonLeft, {
          {"PURPOSE", "Display technical specifications for BridgeBoard/SideCar device."},
          {"HOTKEY", "F"},
          {"HELP", "The information is shown in the display window."},
          {"", "If you choose to have the disk drives tested, every drive that"},
          {"", "you answer \"Y\" at the test prompt must hold a diskette."},
          {"", "Answer \"N\" for a drive that holds no diskette or that does not"},
          {"", "exist."},
          {"", "NOTE:  This feature could only be tried out on an A2088D"},
          {"", "        BridgeBoard, not on the 80286 boards (the A2286D"},
          {"", "        BridgeBoard, or a SideCar fitted with an 80286)."},
      }},
      {"DISK:  DosShell Help", kColon, {
          {"PURPOSE", "Provides the user access to MSDOS without leaving VARNOK."},
          {"HOTKEY", "S"},
          {"HELP", "Press \"S\" to open a new MS-DOS command shell, if there is"},
          {"", "enough free memory for it.  To return to VARNOK, type EXIT at"},
          {"", "the DOS prompt and press \"RETURN\"."},
          {"MSDOS", "None."},
          {"AMIGADOS", "NewShell \"RETURN\""},
      }},
      {"SYSTEM: BridgeBoard Help", kColon, {
          {"PURPOSE", "Provides some basic help for Janus users."},
          {"HOTKEY", "F2"},
          {"HELP", "Press F2 within VARNOK to get further help."},
      }},
      {"SYSTEM:  KeyBoard Help", kColon, {
          {"PURPOSE", "Provides a quick reminder of all the available keyboard commands."},
          {"HOTKEY", "F3"},
          {"HELP", "F3 shows a screen that lists all the keyboard commands of"},
          {"", "VARNOK V1.4."},
      }},
      {"Relabel Disk Volume", kColon, {
          {"PURPOSE", "Allow th euser to change the volume label of a diskette."},
          {"HOTKEY", "F4"},
          {"HELP", "This option is to come with version 1.5."},
          {"MSDOS", "LABEL <Drive:> \"RETURN\" <11 Characters> \"RETURN\""},
          {"AMIGADOS", "RELABEL <Drive:> <30 Characters> \"RETURN\""},
          {"ALIAS", "LABEL RELABEL [] []"},
      }},
      {"FILE DISPLAY HELP:", kColon, {
          {"PURPOSE", "Alter the files displayed."},
          {"HOTKEY", "F6, F7 and F8"},
          {"HELP", "F6 lists only the regular files."},
          {"", "F7 lists the regular files and the sub-directories."},
          {"", "F8 lists all files and sub-directories."},
      }},

      // ---- the keys on the bottom row ----
      {"SYSTEM:  Blank Help", kColon, {
          {"PURPOSE", "Blanks the screen to prevent \"Screen Burn\"."},
          {"HOTKEY", "DEL"},
          {"HELP", "DEL clears the screen and switches the cursor off."},
          {"", "Press any key to bring the screen back."},
          {"", "The video signal itself is not switched off, because that does"},
          {"", "not work in a PCWindow display when a second monitor is"},
          {"", "connected."},
      }},
      {"PROGRAM:  Quit Help", kColon, {
          {"PURPOSE", "Lets the user exit, or Quit the program and return to MSDOS."},
          {"HOTKEY", "Q or ESC"},
          {"HELP", "When you press \"Q\" or \"ESC\", VARNOK asks whether you really"},
          {"", "want to leave such a wonderful program."},
          {"", "Press \"Y\" to quit, or press \"RETURN\" or \"N\" to stay in the"},
          {"", "program."},
          {"MSDOS", "None."},
          {"AMIGADOS", "ENDCLI \"RETURN\""},
      }},
      {"ALT-DRIVE SELECTION HELP:", kColon, {
          {"PURPOSE", "Provides a quick, easy method for changing drive paths."},
          {"HOTKEY", "ALT-A, ALT-B and ALT-C, ALT-D, ALT-E, ALT-F, ALT-G, ALT-H"},
          {"HELP", "Hold down ALT and press a letter from A to H to make the current"},
          {"", "directory of that drive, A: to H:, the current path."},
          {"", "A: and B: are the two floppy drives, C: an optional hard drive."},
          {"", "D:, E:, F: and G: are JLink virtual drives."},
          {"", "H: would be a RAM drive made with RAMDRIVE.SYS."},
          {"MSDOS", "<Drive:> \"RETURN\""},
          {"AMIGADOS", "CD <Drive:> \"RETURN\""},
          {"ALIAS", "ALIAS <Drive> CD <Drive:>"},
      }},

      // ---- keys that the menu does not show ----
      {"SYSTEM: Configure Help", kColon, {
          {"PURPOSE", "Lets the user specify the defaults used by VARNOK."},
          {"HOTKEY", "F5"},
          {"HELP", "Enter each default program with its whole path, file name and"},
          {"", "extension, with no blanks between the parts."},
          {"", "For the default page length, 55 lines per page looks good on a"},
          {"", "standard 8 1/2 by 11 inch sheet."},
          {"", "To see all files, use \"*.*\" as the file specification pattern."},
          {"", "When you are done, you may \"S\"ave, \"C\"ancel or \"U\"se the changes."},
          {"", "Save brings them into the running program and stores them on"},
          {"", "disk; Use brings them into the running program only; Cancel"},
          {"", "drops them."},
      }},
      {"SYSTEM:  UnArc Help", kColon, {
          {"PURPOSE", "Permits the user to UnARC or UnZIP an archive file."},
          {"HOTKEY", "F9"},
          {"HELP", "Point at the archive with the " ARROWS " keys and press F9."},
          {"", "Its name must end in \".ARC\" or \".ZIP\"."},
          {"", "By that extension the file is unpacked either by the ARC"},
          {"", "extractor or by the ZIP extractor."},
      }},
      {"SYSTEM: File Specification Pattern Help", kColon, {
          {"PURPOSE", "Lets the user specify a pattern that files must conform to if they"},
          {"", "are to be displayed in the display window."},
          {"HOTKEY", "F10"},
          {"HELP", "The pattern decides which entries of the current directory are"},
          {"", "listed.  For example, press F10 and give the pattern \"*.EXE\" to"},
          {"", "see only the \".EXE\" files."},
          {"", "In MS-DOS, \"*\" stands for any sequence of characters and \"?\""},
          {"", "for exactly one character."},
          {"", "VARNOK V1.4 lets you set a default pattern in the configuration."},
          {"MSDOS", "DIR <File specification> <</W>><</P>> \"RETURN\""},
          {"AMIGADOS", "LIST <File specification> <<DIRS>> <<FILES>> <<BLOCK>>"},
          {"", "<<NOHEAD>> <<DATES>> <<NODATES>> <<QUICK>> \"RETURN\""},
      }},
  }};
  // Returned by reference because FindCommandPage takes the address of an element. With a return
  // by value that address would belong to a temporary copy, gone as soon as the expression ends,
  // and the pointer would dangle. The reference is const because all users share the one table.
  return pages;
}

#undef ARROWS

}  // namespace

// Turns a page number into a pointer to the shared page. The caller does not own the page and must
// not delete it, but may keep the pointer, since the table neither moves nor grows. nullptr is an
// ordinary result: the key lookups return 0 for a key without a page, and QuirzaMain passes that 0
// on untested and takes the nullptr as the sign of a wrong key.
const CommandPage* FindCommandPage(int number) {
  // Both ends are tested before an index is formed, because operator[] of std::array does not
  // promise any check. The lower test also protects the cast below: number 0 would give -1, which
  // becomes a huge value as a size_t. 36 still passes, 37 is refused.
  if (number < 1 || number > kCommandPageCount) return nullptr;
  // Page numbers start at 1 and the array at 0, hence the subtraction: "C" asks for page 1 and
  // gets element 0, F10 asks for page 36 and gets element 35. The first call that comes this far
  // also builds the table. The address is that of the element itself, so asking twice for the same
  // number gives the same pointer.
  return &Catalogue()[static_cast<size_t>(number - 1)];
}

// Builds one string per PageLine, in the same order, with as many blanks as it takes to start
// labelled and continuation lines in the same text column. Both cases put colonColumn + 2
// characters in front of the text: on a usual page that is 11 blanks for a continuation line, or 4
// blanks, 4 letters, the colon and 2 blanks for "HELP". Text is neither wrapped nor cut, so the
// lines in the table must already be broken to fit the window. The title is left out, as
// BeginHelpPage writes it.
std::vector<std::string> FormatPageLines(const CommandPage& page) {
  // These strings own their characters, unlike the views in the page, so the result no longer
  // depends on the page once it is built. A page without lines gives an empty vector.
  std::vector<std::string> lines;
  // No line is split, joined or dropped, so the final size is known and one allocation is enough
  // for the vector. The number of lines matters on screen too: the text window has 15 rows, title
  // and rule take two, and the longest pages in the table have 12 lines, which fill rows 3 to 14.
  // The line end after the twelfth puts the cursor on row 15, the last one. A thirteenth line
  // would be written there, and its line end would have no further row to go to.
  lines.reserve(page.lines.size());
  // Each line is laid out on its own, without a look at the one before. Nothing in a continuation
  // line records the label it belongs to; only the order tells, so in the table it must stand
  // directly behind its labelled line. On the ATime page, for instance, the "MSDOS" line is
  // followed by three lines that belong to it.
  for (const PageLine& line : page.lines) {
    // Declared inside the loop so that each pass starts with an empty string. The string of the
    // pass before was moved into the result, and its contents could not be relied on after that.
    std::string text;
    // The empty label, not an empty text, marks a continuation line, which gets no colon. A line
    // with neither label nor text would come out as blanks only.
    if (line.label.empty()) {
      // The blanks end one column before the text, hence 2 here although the text starts 3 columns
      // right of the colon: 11 blanks put it in column 12 on a usual page, 10 blanks in column 11
      // on a page with the colon further left. The sum must not be negative, because the cast
      // would turn it into an enormous length; the two column values used in the table, 8 and 9,
      // are well above that.
      text.assign(static_cast<size_t>(page.colonColumn + 2), ' ');
    } else {
      // Right-aligned so that the colon lands in the page's colon column.
      int pad = page.colonColumn - 1 - static_cast<int>(line.label.size());
      // The blanks are what the label leaves free in front of the colon: 9 - 1 - 7 = 1 for
      // "PURPOSE", 2 for "HOTKEY", 3 for "MSDOS" and 0 for "AMIGADOS". The size is cast to int
      // before the subtraction, so a label that is too long gives a negative pad and not a wrapped
      // unsigned number. A negative pad counts as 0: the label is kept whole from column 1, and
      // the colon and text of that line move right. A label of 10 characters on a usual page would
      // give -2 and put its colon in column 11.
      text.assign(static_cast<size_t>(pad > 0 ? pad : 0), ' ');
      // The padding above counts the bytes of the label as columns, which holds because the texts
      // use a character set with one byte per character.
      text += line.label;
      // The colon is added here, so labels in the table are written without one. The two blanks
      // behind it complete the width that a continuation line fills with spaces: for "PURPOSE"
      // that is 1 blank, 7 letters and these 3 characters, 11 in all.
      text += ":  ";
    }
    // Shared by both cases, since the prefix now has the same width for either as long as the
    // label fits. Leading blanks from the table are kept and indent a sub-item further: on the
    // EXecute page the line under "NOTE:" has three of them, so its first word starts in column 15
    // and not in 12. The arrow bytes in some texts are copied like any other character.
    text += line.text;
    // Moved and not copied, because this pass does not use the string again. The capacity reserved
    // above means that adding it does not reallocate the vector.
    lines.push_back(std::move(text));
  }
  // The caller owns the returned lines. showCommandPage passes them straight to WriteLines as a
  // temporary, which lives until that call has finished, so the span over it stays valid for the
  // whole output.
  return lines;
}

}  // namespace help

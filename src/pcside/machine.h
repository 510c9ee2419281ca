// The shared state of one power-on of the PC side.
//
// Every program that runs on a machine maps the same file (found through
// PCSIDE_MACHINE), so a child sees and changes what its parent sees: the
// video memory, the cursor, the BIOS data, the DOS state and the drives.
// Only one program runs at a time (the parent waits), so there are no locks,
// but for a walk begun ahead (WalkAhead), which a thread may finish.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pcside {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kDriveCount = 16;     // A: to P:
constexpr int kAmigaVolumeCount = 16;
constexpr int kHostPathSize = 1024;
constexpr int kDosPathSize = 68;    // DOS keeps 64 characters of current directory
constexpr int kMaxScriptTokens = 1 << 20;
constexpr int kScriptPoolSize = 1 << 20;
// The most the machine file grows to (the address space every program
// keeps for it; only the pages in use take memory).
constexpr uint64_t kMachineMaxBytes = 64ull << 20;
constexpr int kAreaChunks = 24;

// Room in the machine for what the terminal shows and how to give it back
// (the presenter's own records; sizes checked where they are used).
constexpr int kHandOverScreenBytes = 4352;
constexpr int kHandOverModesBytes = 128;
constexpr int kHandOverSequenceBytes = 256;
constexpr int kHandOverTerminfoBytes = 1536;

enum class DriveKind : uint8_t { None = 0, Floppy = 1, Fixed = 2, JLink = 3, Ram = 4, Image = 5 };

// Where a finished print job goes: appended to a file, fed to a host
// command, or made into a PDF in a folder.
enum class PrinterSink : uint8_t { None = 0, File = 1, Command = 2, PdfFolder = 3 };

struct DriveSlot {
  DriveKind kind;             // None: the drive letter does not exist
  uint8_t readOnly;
  char label[12];             // volume label, at most 11 characters, "" for none
  uint64_t sizeBytes;         // 0: size and free space come from the host
  char hostPath[kHostPathSize];   // the folder, or the image file of an image drive
  char rootReal[kHostPathSize];   // hostPath resolved, once per power-on ("" until it exists)
  char currentDir[kDosPathSize];  // without drive and leading backslash, "" is the root
  uint32_t imageGeneration;       // bumped by every write to an image drive
};

enum class AmigaSidecars : uint8_t { None = 0, Kept = 1, Always = 2 };

struct AmigaVolume {
  char name[32];              // upper case, without the colon: "RAM", "DH0"
  char hostPath[kHostPathSize];  // a folder, or a floppy image file (.adf)
  uint8_t isImage;
  AmigaSidecars sidecars;     // an emulator's folder: .uaem files beside the files
};

// A key of a headless script, or a dump request.
enum class ScriptTokenKind : uint8_t { Key = 0, Dump = 1 };
struct ScriptToken {
  ScriptTokenKind kind;
  uint8_t now;                // the key arrives while the program is busy
  uint16_t key;               // BIOS key: scan code << 8 | character
  uint32_t poolOffset;        // Dump: the file's path in the script's pool
};

// The terminal while programs of ours hand it to each other (see
// terminal/hand_over.h).
struct TerminalHandOver {
  uint8_t held;                 // set up for our screen by a program of ours that still runs
  uint8_t screenKnown;          // `screen` is what the terminal shows
  int32_t screenLeftBy;         // the process that left it
  uint16_t enterSize;
  uint16_t leaveSize;
  uint8_t foundModes[kHandOverModesBytes];  // as the first program of ours found them
  char enter[kHandOverSequenceBytes];
  char leave[kHandOverSequenceBytes];
  alignas(8) uint8_t screen[kHandOverScreenBytes];
  // What terminfo says of the terminal, as the first program of ours read
  // it, so that a child need not read it again (see terminal/traits).
  uint64_t terminfoLookup;      // the TERM and search path it is for; 0: nothing yet
  uint8_t terminfoFound;
  uint8_t terminfoColours;
  uint8_t terminfoCursorShape;
  uint8_t terminfoCursorAddress;
  uint16_t terminfoKeysSize;
  uint8_t terminfoKeys[kHandOverTerminfoBytes];  // per key: its BIOS key (2 bytes), length, bytes
};

// A part of the machine that grows as it fills (see machine_log.h): chunks
// added at the end of the file, each twice the one before, so that nothing
// is reserved before it is needed. Only the last chunk takes new records.
struct AreaChunk {
  uint64_t offset;            // in the file, a whole page
  uint32_t capacity;
  uint32_t used;
};
struct MachineArea {
  uint32_t chunkCount;
  AreaChunk chunks[kAreaChunks];
};

struct DriveUsage {
  uint64_t rootHash;          // the drive's root and size the figure is for; 0: none yet
  uint64_t usedBytes;
  int64_t walkedAtNs;         // CLOCK_MONOTONIC time of the last walk
  int64_t rootStamp[4];       // the root folder's mtime and ctime (s, ns) as last seen
  uint64_t changes;           // bumped by every change of ours and every child program's end
};

// A walk of one drive begun before its figure is asked for, by whichever
// program of the run began it (the launcher walks while its program starts).
struct WalkAhead {
  uint32_t state;             // 0 none, 1 walking, 2 walked (a futex word)
  int32_t walker;             // the process that walks
  uint32_t drive;
  uint32_t stamped;           // the root could be stamped when the walk began
  uint64_t rootHash;
  uint64_t changesAtStart;    // the drive's `changes` when it was begun
  uint64_t usedBytes;
  int64_t walkedAtNs;
  int64_t rootStamp[4];
};

// The latest listings of a few host folders, left by the program of ours
// that read or changed each last, so that the next one need not read the
// folder again; and a count of our programs' changes per folder (hashed),
// so that a listing kept by one program is not trusted after another
// changed the folder within the same clock tick (see dos/hostfs).
constexpr int kSharedListings = 8;
constexpr int kFolderChangeCounts = 256;
struct SharedListing {
  uint64_t folderHash;        // of the host folder and the drive root's real path; 0: none
  uint64_t offset;            // in the file, a whole page; 0: no room yet
  uint32_t capacity;
  uint32_t used;              // bytes of the listing held
  uint64_t lastUse;
};
struct SharedListings {
  uint64_t uses;
  uint32_t roomBytes;         // of every listing's room together
  uint32_t changes[kFolderChangeCounts];
  SharedListing slots[kSharedListings];
};

struct MachineState {
  uint32_t magic;
  uint32_t layoutVersion;
  uint64_t fileBytes;                    // the file's size: this state, the areas' chunks, the key script

  // Video.
  uint8_t video[kRows * kColumns * 2];  // character, attribute per cell
  uint8_t videoMode;                     // 3 colour, 7 monochrome
  uint8_t cursorColumn;                  // 0-based
  uint8_t cursorRow;                     // 0-based
  uint8_t cursorStart;                   // scan lines of the cursor shape
  uint8_t cursorEnd;
  uint8_t blinkAsBright;                 // bit 7 of an attribute: bright background
  uint64_t videoSerial;                  // bumped on every change of cells or cursor

  // BIOS data.
  uint16_t equipmentWord;
  uint16_t memoryKilobytes;
  uint8_t modelByte;

  // DOS state.
  uint8_t currentDrive;                  // 0 = A:
  uint8_t verifyFlag;
  uint8_t breakFlag;
  uint8_t dosMajor, dosMinor;
  int64_t clockOffsetSeconds;            // PC clock minus host clock (set by ATIME)
  DriveSlot drives[kDriveCount];
  char envPath[256];
  char comspec[128];
  int16_t dosConsoleAttribute;           // -1: DOS output keeps each cell's attribute
  uint8_t ansiState[16];                 // escape-sequence parser of DOS output
  // Hidden/system/archive/read-only bits of files on host folders without
  // user extended attributes, kept for as long as the machine runs (a log,
  // see dos/attribute_fallback).
  MachineArea attrFallback;

  // Printer (LPT1): the sink of finished jobs, its file, command line or
  // folder, how jobs are cut and how long a page is.
  PrinterSink printerSink;
  uint8_t printerCommandGetsPdf;         // the command is fed the PDF, not the raw bytes
  uint16_t printerPageLines;
  uint32_t printerIdleMs;                // 0: a job ends only with its program
  char printerTarget[kHostPathSize];

  // Amiga side.
  AmigaVolume amiga[kAmigaVolumeCount];

  // Where the machine was booted from.
  char machineFolder[kHostPathSize];

  // Keyboard: headless script (see keyscript.h), in a part of the file of
  // its own: the tokens, then the dump paths (scriptPoolUsed bytes).
  uint8_t headless;
  uint32_t scriptTokenCount;
  uint32_t scriptPosition;
  uint32_t scriptPoolUsed;
  uint32_t scriptCapacity;               // bytes at scriptAt
  uint64_t scriptAt;                     // file offset, a whole page; 0: none yet

  uint32_t bellCount;                    // bells sounded since power-on
  uint16_t escTimeoutMs;                 // lone-Esc timeout of the key decoder (0: default)
  TerminalHandOver terminal;
  uint8_t endRequested;                  // the run is ending with this exit code (Ctrl-C twice, hang-up)
  char realTerminalPrograms[512];        // host programs given the real terminal: "EDIT.EXE, C:\X\VI.EXE"

  // What the files of each drive of a configured size take up, kept up to
  // date by every program of the power-on (see dos/hostfs/drive_usage).
  DriveUsage driveUsage[kDriveCount];
  WalkAhead walkAhead;

  // Short names given to host files since power-on, so that a child names
  // a file as its parent does (an append-only log, see dos/hostfs).
  uint64_t powerOnId;                    // 0 until the DOS layer first needs it
  MachineArea shortNameLog;

  SharedListings sharedListings;
};

constexpr uint32_t kMachineMagic = 0x50435344;  // "PCSD"
// The fixed part of the file, whole pages; the areas' chunks and the key
// script follow it.
constexpr uint64_t kMachineFixedBytes = (sizeof(MachineState) + 4095) / 4096 * 4096;
static_assert(offsetof(MachineState, fileBytes) == 8, "the header is read on its own (machine_guard)");
// 10: each process on a machine holds its file locked for sharing.
constexpr uint32_t kMachineLayoutVersion = 10;

// The machine this process runs on. Only valid after attach or create.
MachineState& machine();
bool machineAttached();

// Creates a new machine file at path, zeroed with power-on defaults, and
// attaches this process to it. Returns false (errno set) on failure.
bool createMachine(const std::string& path);

// Maps an existing machine file. Returns false if it is missing or not a machine.
bool attachMachine(const std::string& path);

// Adds `bytes` (whole pages) at the end of the attached machine's file for
// a growing area; every program of the run sees the new part at once, as
// each keeps the address space of kMachineMaxBytes mapped. Returns the
// offset of the new part, or 0 when the file cannot grow.
uint64_t growMachine(uint64_t bytes);

// The attached machine's bytes at a file offset below machine().fileBytes.
char* machineBytesAt(uint64_t offset);

// The path of the attached machine file ("" when none).
const std::string& machinePath();

void detachMachine();

// Runs first in every detach (and so before every attach and create): a
// thread that writes into the machine stops there. One hook per caller.
void beforeDetach(void (*hook)());

// Where the machine is mapped in this process (nullptr when none).
const void* machineMapping();

// Puts power-on defaults into a zeroed state: a cleared colour screen,
// 640 K, model byte FE, two floppies and a printer, DOS 3.30.
void setPowerOnDefaults(MachineState& state);

}  // namespace pcside

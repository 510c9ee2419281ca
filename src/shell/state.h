// The shell's program-wide state: key, run and error state, the configuration
// and the directory list. Plain globals, alive for the whole run; `Main`
// resets them at start so the shell can also run more than once in a test.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace varnok {

// ---- Program-wide state -------------------------------------------------

inline char DisplayMode = 'C';          // 'M' monochrome or 'C' colour
inline uint8_t FirstKey = 1;            // first code of the last key, upper-cased; 0: extended
inline uint8_t ScanCode = 1;            // second code of an extended key
inline bool RunningFlag = false;        // the inner key loop goes on while set
inline bool ShowVolumeFlag = false;     // set until the first main screen is drawn
inline std::string PreviousDirectory;   // full path before the last directory change
inline int16_t LastDosError = 0;        // latest directory search or program start
inline int PrinterHandle = -1;          // LPT1, opened in raw mode at start-up; -1 if it failed

// ---- Configuration (VARNOKSW.CFG, lines 4 to 17) ------------------------

struct ConfigurationValues {
  std::string FilePattern;       // line 4: default file spec (the list's pattern)
  std::string LinesPerPageText;  // line 5: kept as written
  std::string CommandComPath;    // line 6
  std::string JLinkPath;         // line 7
  std::string AWritePath;        // line 8
  std::string AReadPath;         // line 9
  std::string ATimePath;         // line 10
  std::string AMousePath;        // line 11
  std::string FormatPath;        // line 12
  std::string DiskCopyPath;      // line 13
  std::string CheckDiskPath;     // line 14
  std::string TextEditorPath;    // line 15
  std::string UnArcCommand;      // line 16
  std::string UnZipCommand;      // line 17
};
inline constexpr int kConfigurationValueCount = 14;

inline ConfigurationValues Configuration;
inline int16_t LinesPerPage = 55;  // the number in LinesPerPageText, else 55

// The values in file order (line 4 first), for reading, showing and saving.
std::array<std::string*, kConfigurationValueCount> ConfigurationInFileOrder();

// ---- Directory list ------------------------------------------------------

inline constexpr int kMaxEntries = 255;
inline constexpr int kPageSize = 75;

// Attribute bits of DirectoryEntry::Attribute.
inline constexpr uint8_t kVolumeLabelBit = 8;
inline constexpr uint8_t kSubDirectoryBit = 16;

// chr(25) and a blank in front of a sub-directory's name.
inline const std::string kDirectoryMarker = "\x19 ";
// The only entry of a list whose search found nothing.
inline const std::string kPlaceholderName = "\x01 NO FILES \x01";

struct DirectoryEntry {
  std::array<uint8_t, 21> Reserved{};
  uint8_t Attribute = 0;
  uint32_t Time = 0;   // packed time in the low 16 bits, packed date in the high 16
  int32_t Size = 0;
  std::string Name;    // NAME.EXT, or the marker and a sub-directory name, at most 12
};

// Entries 1 to EntryCount are in use. Slot 0 always holds the placeholder,
// so a SelectedIndex of 0 (a search that found only a volume label) never
// reads a stale entry.
inline std::array<DirectoryEntry, kMaxEntries + 1> DirectoryEntries;
inline int16_t EntryCount = 0;
inline int16_t SelectedIndex = 1;
inline int16_t TopIndex = 1;
inline int16_t BottomIndex = 75;
inline std::string& FilePattern = Configuration.FilePattern;  // one value with line 4
inline uint8_t FindAttribute = 63;
inline std::string VolumeLabel;
inline bool RereadFlag = false;
inline bool ClearFirstFlag = false;

// The entry under the selection bar; the placeholder when SelectedIndex does
// not name an entry in use.
const DirectoryEntry& SelectedEntry();
bool SelectedIsSubDirectory();

// Start-of-run values of everything above.
void ResetShellState();

}  // namespace varnok

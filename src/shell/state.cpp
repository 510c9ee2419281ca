/*
 * Holds the code behind the shell's globals: the file-order view of the configuration, guarded
 * access to the selected entry, and the reset that startUp runs before anything else fills the
 * state.
 */
#include "shell/state.h"

namespace varnok {
namespace {

DirectoryEntry placeholderEntry() {
  DirectoryEntry entry;
  entry.Name = kPlaceholderName;
  return entry;
}

}  // namespace

std::array<std::string*, kConfigurationValueCount> ConfigurationInFileOrder() {
  ConfigurationValues& c = Configuration;
  return {&c.FilePattern,  &c.LinesPerPageText, &c.CommandComPath, &c.JLinkPath,
          &c.AWritePath,   &c.AReadPath,        &c.ATimePath,      &c.AMousePath,
          &c.FormatPath,   &c.DiskCopyPath,     &c.CheckDiskPath,  &c.TextEditorPath,
          &c.UnArcCommand, &c.UnZipCommand};
}

const DirectoryEntry& SelectedEntry() {
  // After a reset, for example, SelectedIndex is 1 and EntryCount 0, which gives slot 0.
  if (SelectedIndex < 1 || SelectedIndex > EntryCount) return DirectoryEntries[0];
  return DirectoryEntries[static_cast<size_t>(SelectedIndex)];
}

bool SelectedIsSubDirectory() { return (SelectedEntry().Attribute & kSubDirectoryBit) != 0; }

// PrinterHandle is left alone, because openPrinter still has to close a handle kept from an
// earlier run.
void ResetShellState() {
  DisplayMode = 'C';
  FirstKey = 1;
  ScanCode = 1;
  RunningFlag = false;
  ShowVolumeFlag = false;
  PreviousDirectory.clear();
  LastDosError = 0;
  Configuration = ConfigurationValues{};
  LinesPerPage = 55;
  DirectoryEntries.fill(DirectoryEntry{});
  // Comes after the fill, which would wipe the placeholder.
  DirectoryEntries[0] = placeholderEntry();
  EntryCount = 0;
  SelectedIndex = 1;
  TopIndex = 1;
  BottomIndex = kPageSize;
  FindAttribute = 63;
  VolumeLabel.clear();
  RereadFlag = false;
  ClearFirstFlag = false;
}

}  // namespace varnok

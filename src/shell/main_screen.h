// The main screen: list frame, menu panel, title and the information line.
#pragma once

namespace varnok {

// Frames, the five menu rows, the highlighted letters and the title, on the
// full-screen window.
void MainScreen();

// Row 18: drive, directory, free space and memory.
void DrawInfoLine();

// "VOL: " and VolumeLabel at column 26 of row 18.
void ShowVolumeLabel();

// The RAM figure of the information line: the largest free block of the
// shell's own heap, in K.
int ShellHeapFreeK();

}  // namespace varnok

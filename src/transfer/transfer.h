// Marking files of the shown list and copying the marked ones to the other
// side, one AREAD or AWRITE command line per file, always with " /B".
#pragma once

#include <string>

#include "transfer/list_entry.h"

namespace skelvor {

void MarkAll();
void UnmarkAll();

// Copies every marked entry of the shown list; a waiting Esc stops the run
// after the current file.
void CopyMarked();

// The DOS name an Amiga file is read into: at most 8 characters before the
// first dot, then the dot and the three characters after it.
std::string DosShortName(const ListEntry& e);

// AmigaRoot + AmigaSubPath + "/" + name, as one AmigaDOS path.
std::string AmigaFilePath(const ListEntry& e);

// DosDrive + ":" + DosPath + "\" (the colon also without a drive).
std::string DosTargetDirectory();

// The command lines for entry i of the list.
std::string AmigaToDosCommandLine(int i);
std::string DosToAmigaCommandLine(int i);

void CopyAmigaToDos(int i);
void CopyDosToAmiga(int i);

}  // namespace skelvor

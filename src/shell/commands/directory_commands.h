// The directory commands of the menu line "DIR: Change Make Remove -Par
// =Prev \Root", RETURN on a list entry, and the new file pattern (F10).
#pragma once

namespace varnok {

void ChangeToSelected();    // G: into the selected sub-directory
void EnterSelectedEntry();  // RETURN: into a sub-directory, else the file information screen
void ChangeToParent();      // -
void ChangeToPrevious();    // =: PreviousDirectory
void ChangeToRoot();        // '\'
void MakeDirectory();       // K: a typed name
void RemoveDirectory();     // O: the selected sub-directory
void NewFilePattern();      // F10

}  // namespace varnok

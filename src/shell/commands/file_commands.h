// The commands of the menu line "FILE: Copy Backup Move Rename Delete Attr":
// each acts on the file under the selection bar, asks its questions in the
// pop-up boxes, changes the disk only through DOS, reports on the status
// line and leaves the list showing the disk as it now is.
#pragma once

namespace varnok {

void Attr();        // A: set read-only, hidden, system and archive from four answers
void Backup();      // B: a copy named NAME.BAK beside the file
void CopyOrMove();  // C and M: one command; FirstKey 'C' copies, any other key moves
void Delete();      // L: after a confirmation
void Rename();      // N: a DOS rename to a typed name

}  // namespace varnok

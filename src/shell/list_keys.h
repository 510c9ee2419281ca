// The list's own keys: SPACE (re-read), F6/F7/F8 (what to list) and the
// page keys Home, PgUp, End, PgDn.
#pragma once

namespace varnok {

void RefreshList();              // SPACE
void ListRegularFilesOnly();     // F6
void ListFilesAndDirectories();  // F7
void ListAllEntries();           // F8
void TurnPage();                 // Home, PgUp, End, PgDn (by ScanCode)

}  // namespace varnok

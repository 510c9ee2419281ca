// Print (P): the selected text file on LPT1 in pages of LinesPerPage lines,
// with optional double-struck text, page numbers, a first-page header and a
// pause after each page for single sheets.
#pragma once

namespace varnok {

void PrintFile();

}  // namespace varnok

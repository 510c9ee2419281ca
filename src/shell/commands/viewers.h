// The two file viewers: the selected file paged through the list area, as
// text (Read, key D) or in hexadecimal (HexView, key H).
#pragma once

namespace varnok {

void Read();     // D
void HexView();  // H

}  // namespace varnok

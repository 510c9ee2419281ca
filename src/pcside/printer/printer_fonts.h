// The typeface of the printed page: DejaVu Sans Mono (Debian's
// fonts-dejavu-core), which has every glyph of code page 437, box drawing
// included, in an upright and a bold weight.
#pragma once

#include <string>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;

namespace pcside::printer {

struct PrinterFonts {
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* bold = nullptr;
};

// The font file of a family in a weight, asked of fontconfig, else the first
// of knownPaths that exists; "" when there is none.
std::string findFontFile(const std::string& family, bool bold, const std::vector<std::string>& knownPaths);

// Loads the two faces once per process (they stay loaded). Returns "" or a
// message that says what to install.
std::string loadPrinterFonts(PrinterFonts& fonts);

}  // namespace pcside::printer

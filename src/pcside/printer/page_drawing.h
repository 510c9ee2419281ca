// Draws a page of paper with cairo as a 10-characters-an-inch dot-matrix
// printer prints it: 6 lines an inch on paper 8.5 inches wide, bold where a
// character was struck twice, a rule under characters struck over with `_`.
#pragma once

#include <array>
#include <cstdint>

#include "pcside/printer/paper.h"
#include "pcside/printer/printer_fonts.h"

typedef struct _cairo cairo_t;

namespace pcside::printer {

// The paper's size in points (1/72 inch).
struct PaperSize {
  double width;
  double height;
};
PaperSize paperSize(const PaperFormat& format);

class PageDrawer {
 public:
  explicit PageDrawer(const PrinterFonts& fonts);
  // Draws in points from the paper's top left corner.
  void draw(cairo_t* cr, const Page& page) const;

 private:
  struct Face {
    cairo_font_face_t* face = nullptr;
    std::array<unsigned long, 256> glyphs{};  // glyph index of each code
  };
  void drawLine(cairo_t* cr, const Page& page, int line) const;
  Face regular_, bold_;
  double fontSize_ = 0;
};

}  // namespace pcside::printer

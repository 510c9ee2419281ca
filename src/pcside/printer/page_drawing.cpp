#include "pcside/printer/page_drawing.h"

#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pcside/cp437.h"

namespace pcside::printer {
namespace {

constexpr double kColumnWidth = 72.0 / 10;  // 10 characters an inch
constexpr double kLineHeight = 72.0 / 6;    // 6 lines an inch
constexpr double kPaperWidth = 8.5 * 72;
constexpr double kBaseline = 9.0;           // below the top of a line
constexpr double kUnderlineDrop = 2.0;      // below the baseline
constexpr double kUnderlineThickness = 0.7;
constexpr uint8_t kUnderscore = '_', kSpace = ' ';

constexpr double kLeftMargin = 3 * kColumnWidth;  // 0.3 inch, where the tractor feed puts column 1

// The glyphs of one weight on one line, with their text for the reader of the PDF.
struct GlyphRun {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;

  void add(unsigned long index, uint8_t code, double x, double y) {
    glyphs.push_back({index, x, y});
    const size_t before = utf8.size();
    appendUtf8(utf8, cp437ToUnicode(code));
    clusters.push_back({static_cast<int>(utf8.size() - before), 1});
  }

  void show(cairo_t* cr) const {
    if (glyphs.empty()) return;
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
  }
};

// The glyph index of every code in a face, and its advance at size 1.
std::array<unsigned long, 256> glyphTable(cairo_font_face_t* face, double& advance) {
  cairo_matrix_t unit, identity;
  cairo_matrix_init_identity(&unit);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);  // else size 1 rounds to 1
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &unit, &identity, options);
  std::array<unsigned long, 256> table{};
  for (int code = 0; code < 256; ++code) {
    const std::string text = cp437ToUtf8(static_cast<uint8_t>(code));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0)
      table[code] = glyphs[0].index;
    cairo_glyph_free(glyphs);
  }
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(font, "M", &extents);
  advance = extents.x_advance;
  cairo_scaled_font_destroy(font);
  cairo_font_options_destroy(options);
  return table;
}

}  // namespace

PaperSize paperSize(const PaperFormat& format) {
  return {std::max(kPaperWidth, kLeftMargin + format.columns * kColumnWidth), format.lines * kLineHeight};
}

PageDrawer::PageDrawer(const PrinterFonts& fonts) {
  double advance = 0;
  regular_ = {fonts.regular, glyphTable(fonts.regular, advance)};
  bold_ = {fonts.bold, glyphTable(fonts.bold, advance)};
  // The size at which a character is exactly one column wide.
  fontSize_ = advance > 0 ? kColumnWidth / advance : kLineHeight;
}

void PageDrawer::draw(cairo_t* cr, const Page& page) const {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_size(cr, fontSize_);
  for (int line = 0; line < page.format().lines; ++line) drawLine(cr, page, line);
  cairo_restore(cr);
}

void PageDrawer::drawLine(cairo_t* cr, const Page& page, int line) const {
  const PaperFormat& format = page.format();
  const double left = kLeftMargin;
  const double baseline = line * kLineHeight + kBaseline;
  int end = format.columns;
  while (end > 0 && page.at(line, end - 1).empty()) --end;
  GlyphRun plain, heavy;
  bool underlined = false;
  for (int column = 0; column < end; ++column) {
    const Cell& cell = page.at(line, column);
    const double x = left + column * kColumnWidth;
    // Blanks are drawn too (they leave no ink) so that the text read from a
    // PDF keeps its columns.
    if (cell.empty()) plain.add(regular_.glyphs[kSpace], kSpace, x, baseline);
    for (int i = 0; i < cell.count; ++i) {
      const Strike& s = cell.strikes[i];
      if (s.code == kUnderscore && cell.count > 1) {
        underlined = true;
        cairo_rectangle(cr, x, baseline + kUnderlineDrop, kColumnWidth, kUnderlineThickness);
        continue;
      }
      if (s.times > 1) heavy.add(bold_.glyphs[s.code], s.code, x, baseline);
      else plain.add(regular_.glyphs[s.code], s.code, x, baseline);
    }
  }
  if (underlined) cairo_fill(cr);
  cairo_set_font_face(cr, regular_.face);
  plain.show(cr);
  cairo_set_font_face(cr, bold_.face);
  heavy.show(cr);
}

}  // namespace pcside::printer

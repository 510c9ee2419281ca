/*
 * Draws laid-out pages with cairo, either all into a PDF or one into a PNG. Both functions fetch
 * the fonts before they create a surface, and check cairo's status once at the end, because a
 * cairo object keeps its first error and ignores later drawing.
 */
#include "pcside/printer/render.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

#include "pcside/printer/page_drawing.h"

namespace pcside::printer {
namespace {

std::string cairoError(cairo_status_t status, const std::string& path) {
  return path + ": " + cairo_status_to_string(status);
}

}  // namespace

std::string writePdf(std::string_view stream, const PaperFormat& format, const std::string& path, size_t* pages) {
  PrinterFonts fonts;
  if (std::string err = loadPrinterFonts(fonts); !err.empty()) return err;
  const PaperSize size = paperSize(format);
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), size.width, size.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "LPT1");
  cairo_t* cr = cairo_create(surface);
  const PageDrawer drawer(fonts);
  // Each page is drawn as the layout hands it over; cairo_show_page emits it and leaves a blank
  // one for the next.
  const size_t count = layOutPages(stream, format, [&](const Page& page) {
    drawer.draw(cr, page);
    cairo_show_page(cr);
  });
  cairo_destroy(cr);
  // Finishing writes out the rest of the file, so the status is read after it to include late
  // write errors.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (pages) *pages = count;
  if (status != CAIRO_STATUS_SUCCESS) return cairoError(status, path);
  return count == 0 ? "there is no page to print" : "";
}

std::string writePng(const Page& page, const std::string& path, double dotsPerInch) {
  PrinterFonts fonts;
  if (std::string err = loadPrinterFonts(fonts); !err.empty()) return err;
  const double scale = dotsPerInch / 72;
  const PaperSize size = paperSize(page.format());
  // Rounded up so that no edge is lost: 595.28 points at 144 dots per inch are 1190.56 pixels, so
  // 1191.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(size.width * scale)),
                                                        static_cast<int>(std::ceil(size.height * scale)));
  cairo_t* cr = cairo_create(surface);
  // A new image is black, so the paper is painted white first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  PageDrawer(fonts).draw(cr, page);
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? "" : cairoError(status, path);
}

}  // namespace pcside::printer

// The PNG preview of a page: overstruck text is darker than the same text
// struck once, an underline is a rule under its characters, and the picture
// has the paper's size at 100 dots an inch.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <string>

#include "pcside/printer/paper.h"
#include "pcside/printer/render.h"
#include "printer/printer_fixture.h"

namespace {

constexpr double kDotsPerColumn = 100.0 / 10, kDotsPerLine = 100.0 / 6;
constexpr int kMarginColumns = 3;

class Picture {
 public:
  explicit Picture(const std::string& png) : surface_(cairo_image_surface_create_from_png(png.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface_); }
  bool valid() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }

  // How dark a pixel is, 0 (white) to 255 (black).
  int darkness(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    const int grey = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
    return 255 - grey;
  }
  // The ink over the cells of columns [first, first + count) of a line.
  long ink(int line, int first, int count) const {
    long sum = 0;
    const int x0 = static_cast<int>((kMarginColumns + first) * kDotsPerColumn);
    const int x1 = static_cast<int>((kMarginColumns + first + count) * kDotsPerColumn);
    for (int y = static_cast<int>(line * kDotsPerLine); y < static_cast<int>((line + 1) * kDotsPerLine); ++y)
      for (int x = x0; x < x1; ++x) sum += darkness(x, y);
    return sum;
  }
  // The pixel rows of a line in which every column of the cells has ink.
  int solidRows(int line, int first, int count) const {
    int rows = 0;
    const int x0 = static_cast<int>((kMarginColumns + first) * kDotsPerColumn);
    const int x1 = static_cast<int>((kMarginColumns + first + count) * kDotsPerColumn);
    for (int y = static_cast<int>(line * kDotsPerLine); y < static_cast<int>((line + 1) * kDotsPerLine); ++y) {
      bool solid = true;
      for (int x = x0; x < x1 && solid; ++x) solid = darkness(x, y) > 96;
      rows += solid;
    }
    return rows;
  }

 private:
  cairo_surface_t* surface_;
};

std::string TempPng() {
  char name[] = "/tmp/pcside-preview-XXXXXX.png";
  const int fd = mkstemps(name, 4);
  close(fd);
  return name;
}

TEST(Preview, OverstruckTextIsDarkerThanTheSameTextStruckOnce) {
  // The header is always emphasised; the file's line of the same text is not.
  const std::string stream = printertest::PrintStream("SAME TEXT\r\n", "55", "nnnSAME TEXT<Enter>");
  const auto pages = pcside::printer::layOutPages(stream, {});
  ASSERT_EQ(pages.size(), 1u);
  const std::string png = TempPng();
  ASSERT_EQ(pcside::printer::writePng(pages[0], png), "");
  Picture picture(png);
  ASSERT_TRUE(picture.valid());
  EXPECT_EQ(picture.width(), 850);
  EXPECT_EQ(picture.height(), 1100);
  const long bold = picture.ink(0, 0, 9);   // the header's line
  const long plain = picture.ink(4, 0, 9);  // below three margin lines
  EXPECT_GT(plain, 0);
  EXPECT_GT(bold, plain * 13 / 10) << "bold " << bold << ", plain " << plain;
  EXPECT_EQ(picture.ink(2, 0, 80), 0) << "a margin line has ink";
  unlink(png.c_str());
}

TEST(Preview, UnderscoresStruckOverTextUnderlineIt) {
  const auto pages = pcside::printer::layOutPages("under\b\b\b\b\b_____ plain\r\n", {});
  const std::string png = TempPng();
  ASSERT_EQ(pcside::printer::writePng(pages[0], png), "");
  Picture picture(png);
  ASSERT_TRUE(picture.valid());
  EXPECT_GE(picture.solidRows(0, 0, 5), 1) << "no rule under the underlined word";
  EXPECT_EQ(picture.solidRows(0, 6, 5), 0) << "a rule under the plain word";
  unlink(png.c_str());
}

TEST(Preview, AnUnwritableFileIsReported) {
  const auto pages = pcside::printer::layOutPages("x", {});
  const std::string err = pcside::printer::writePng(pages[0], "/nonexistent-folder/p.png");
  EXPECT_NE(err.find("/nonexistent-folder/p.png"), std::string::npos) << err;
}

}  // namespace

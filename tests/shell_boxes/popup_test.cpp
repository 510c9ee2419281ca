// The pop-up box, its shadow and title tab, and its removal, cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "boxes_fixture.h"
#include "shell/boxes.h"
#include "support/test_machine.h"

namespace {

using testsupport::screenAttribute;
using testsupport::screenText;

TEST(Popup, FrameAndShadowInNormalColoursOverThePanel) {
  testsupport::TestMachine m;
  // The key script is empty, so exit code 0 also shows that opening the box waits for no key.
  ASSERT_EQ(boxestest::RunOnMainScreen(m, "", [] { varnok::OpenPopup(); }).exitCode, 0);

  // The screen is read as code page 437 bytes: DA and BF are the upper corners, C4 the line. With
  // 25 line cells between them the box is 27 wide, columns 51 to 77.
  EXPECT_EQ(screenText(51, 20, 27), "\xDA" + std::string(25, '\xC4') + "\xBF");
  EXPECT_EQ(screenText(51, 21, 1), "\xB3");
  EXPECT_EQ(screenText(77, 21, 1), "\xB3");
  EXPECT_EQ(screenText(51, 22, 27), "\xC0" + std::string(25, '\xC4') + "\xD9");
  // Shadow: row 23 from column 52 to 78, and column 78 of rows 21 to 23.
  EXPECT_EQ(screenText(52, 23, 27), std::string(27, '\xB0'));
  EXPECT_EQ(screenText(78, 21, 1), "\xB0");
  EXPECT_EQ(screenText(78, 22, 1), "\xB0");
  EXPECT_EQ(screenText(51, 23, 1), " ") << "the shadow starts one column right of the box";
  EXPECT_EQ(screenText(78, 20, 1), " ") << "the shadow starts one row below the top";

  // The box is drawn in 07 on a panel of 70 hex, so the colours of its edges tell it apart from
  // the panel even where the characters would look alike.
  for (int col = 51; col <= 77; ++col) {
    EXPECT_EQ(screenAttribute(col, 20), 0x07) << "top edge, column " << col;
    EXPECT_EQ(screenAttribute(col, 22), 0x07) << "bottom edge, column " << col;
  }
  for (int col = 52; col <= 78; ++col) EXPECT_EQ(screenAttribute(col, 23), 0x07) << "shadow, column " << col;
  EXPECT_EQ(screenAttribute(78, 21), 0x07);
  EXPECT_EQ(screenAttribute(78, 22), 0x07);
  EXPECT_EQ(screenAttribute(51, 21), 0x07);
  EXPECT_EQ(screenAttribute(77, 21), 0x07);
  // The answer line inside is left as the panel had it; the panel around stays reverse.
  EXPECT_EQ(screenAttribute(52, 21), 0x70);
  EXPECT_EQ(screenAttribute(51, 23), 0x70);
  EXPECT_EQ(screenAttribute(79, 21), 0x70);
  EXPECT_EQ(screenAttribute(50, 20), 0x70);
}

// Removal does not bring back saved cells: it leaves blanks in reverse, which is what the panel
// has in this place.
TEST(Popup, ClosingLeavesTheBlankReversePanel) {
  testsupport::TestMachine m;
  ASSERT_EQ(boxestest::RunOnMainScreen(m, "", [] {
              varnok::OpenPopup();
              varnok::WritePopupTitle("Quit Confirmation");
              varnok::ClosePopup();
            }).exitCode,
            0);
  for (int row = 20; row <= 23; ++row) {
    // The 28 columns are the 27 of the box and the one its shadow adds on the right; rows 20 to 23
    // likewise include the shadow row.
    EXPECT_EQ(screenText(51, row, 28), std::string(28, ' ')) << "row " << row;
    for (int col = 51; col <= 78; ++col) EXPECT_EQ(screenAttribute(col, row), 0x70) << col << "," << row;
  }
  // Row 24 is the panel's bottom edge and column 80 its side: untouched.
  EXPECT_EQ(screenText(51, 24, 1), "\xC4");
  EXPECT_EQ(screenText(80, 21, 1), "\xB3");
  // The menu texts left of the box are intact.
  EXPECT_EQ(boxestest::TrimmedText(2, 20, 49), " DIR: Change Make Remove -Par =Prev \\Root");
}

// The colours cannot be read directly here, so a second box shows them: after removal in reverse,
// wrong colours would appear on its frame.
TEST(Popup, ClosingGoesBackToNormalColours) {
  testsupport::TestMachine m;
  uint8_t after = 0;
  ASSERT_EQ(boxestest::RunOnMainScreen(m, "", [&] {
              varnok::OpenPopup();
              varnok::ClosePopup();
              varnok::OpenPopup();  // drawn in whatever colours ClosePopup left
              after = screenAttribute(51, 20);
            }).exitCode,
            0);
  EXPECT_EQ(after, 0x07);
}

// A title and the place it must take on the top edge of the box.
struct TitleCase {
  const char* title;
  int column;  // where the left tee stands
};

class PopupTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(PopupTitle, StandsCentredOnTheTopEdge) {
  const TitleCase& c = GetParam();
  testsupport::TestMachine m;
  ASSERT_EQ(boxestest::RunOnMainScreen(m, "", [&] {
              varnok::OpenPopup();
              // The box must be open first, as the title is written over its top edge.
              varnok::WritePopupTitle(c.title);
            }).exitCode,
            0);
  const std::string title = c.title;
  // The two extra cells are the tees around the title. For "Copy" this reads six cells from column
  // 60: left tee, four letters, right tee.
  EXPECT_EQ(screenText(c.column, 20, static_cast<int>(title.size()) + 2), "\xB4" + title + "\xC3");
  // The edge must run right up to the tee, with no gap cleared before the title.
  EXPECT_EQ(screenText(c.column - 1, 20, 1), c.column - 1 >= 51 ? "\xC4" : " ");
  EXPECT_EQ(screenAttribute(c.column, 20), 0x07);
}

// The columns follow 62 - length / 2 in whole numbers: 16 and 17 characters both give 54, 11 gives
// 57, and 1 and 0 both give 62. The empty title still draws its two tees side by side.
INSTANTIATE_TEST_SUITE_P(Boxes, PopupTitle,
                         ::testing::Values(TitleCase{"New Pattern Spec", 54}, TitleCase{"Quit Confirmation", 54},
                                           TitleCase{"Copy", 60}, TitleCase{"A", 62}, TitleCase{"Rename File", 57},
                                           TitleCase{"", 62}));

}  // namespace

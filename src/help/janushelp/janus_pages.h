// The help pages of MORVA14, the Tarvish: setting up and extending the
// Janus PC side.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace help {

// One screen of a page: a title and its lines, written from window column 1.
struct JanusScreen {
  std::string_view title;
  std::vector<std::string_view> lines;
};

// A page is one screen or more; between two screens the program waits for
// RETURN.
struct JanusPage {
  std::vector<JanusScreen> screens;
};

constexpr int kJanusPageCount = 6;

// The page chosen by a menu digit "1" to "6"; nullptr for any other key.
const JanusPage* FindJanusPage(char key);

}  // namespace help
